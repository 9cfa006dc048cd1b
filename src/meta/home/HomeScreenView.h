#pragma once

#include "ui/framework/UIScreenView.h"

namespace Corvel {

/// The screen between matches.
// TODO(meta/home): everything but the Play button
class HomeScreenView final : public UIScreenView, public IHubRootScreen {
public:
    static Ref<HomeScreenView> Build(Node& parent);
};

} // namespace Corvel
