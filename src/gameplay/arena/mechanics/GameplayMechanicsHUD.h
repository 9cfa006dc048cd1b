#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// A debug panel with the mechanics of the current level.
// TODO(gameplay/arena): the panel
class GameplayMechanicsHUD final : public Component {
public:
    static Ref<GameplayMechanicsHUD> Build(Node& parent) {
        return parent.CreateChild("GameplayMechanicsHUD").Add<GameplayMechanicsHUD>();
    }
};

} // namespace Corvel
