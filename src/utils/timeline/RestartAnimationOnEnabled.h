#pragma once

#include "engine/scene/Node.h"
#include "utils/timeline/TweenAnimation.h"

namespace Corvel {

/// Plays a timeline from its start each time it is enabled: the one given, or that of its own node.
class RestartAnimationOnEnabled final : public Component {
public:
    explicit RestartAnimationOnEnabled(Handle<TweenAnimation> tweenAnimation = {})
        : _tweenAnimation(std::move(tweenAnimation)) {}

private:
    void OnEnable() override {
        if (!_tweenAnimation) {
            _tweenAnimation = Owner().Get<TweenAnimation>();
        }
        _tweenAnimation->Play();
    }

    Handle<TweenAnimation> _tweenAnimation;
};

} // namespace Corvel
