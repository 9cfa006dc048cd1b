#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

struct CollectToWinThemeModel;

/// The backdrop of a week's theme: its colours, with its pictures scattered over them.
class CollectToWinBackgroundView final : public Component {
public:
    static Ref<CollectToWinBackgroundView> Build(Node& parent, const CollectToWinThemeModel& theme);
};

} // namespace Corvel
