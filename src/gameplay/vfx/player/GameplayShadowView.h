#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// The shadow under a player.
// TODO(gameplay/vfx): everything but what the player calls
class GameplayShadowView final : public Component {
public:
    static Ref<GameplayShadowView> Build(Node& parent) {
        return parent.CreateChild("GameplayShadowView").Add<GameplayShadowView>();
    }

    void Setup(float /*shadowDimension*/) {}
    void Show(bool /*state*/, bool /*animate*/) {}
    void PlayMidJumpAnimation() {}
    void PlayBigJumpAnimation() {}
};

} // namespace Corvel
