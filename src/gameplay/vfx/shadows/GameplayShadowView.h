#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Animator;

/// The round shadow under a player who casts no projected one. Its z is the floor of either kind.
class GameplayShadowView final : public Component {
public:
    static Ref<GameplayShadowView> Build(Node& parent);

    /// The size counts from the next `Show`.
    void Setup(float shadowDimension);
    void Show(bool state, bool animate);
    void PlayMidJumpAnimation();
    void PlayBigJumpAnimation();

private:
    Handle<Node> _playgroundShadow;
    Handle<Animator> _animator;
    Tween _scaling;
    float _shadowDimension = 2.f;
    bool _isVisible = false;
};

} // namespace Corvel
