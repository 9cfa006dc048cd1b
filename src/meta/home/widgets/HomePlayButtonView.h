#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Node;

/// The home screen's main button.
class HomePlayButtonView final : public Component {
public:
    static Ref<HomePlayButtonView> Build(Node& parent);

    void OnPlayButtonClicked() const;
};

} // namespace Corvel
