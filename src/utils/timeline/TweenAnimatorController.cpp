/*
 * Keeps each added TweenAnimation on a child node of its own and uses the child's name as the key.
 * Playing a name stops the timelines with other names along the way and remembers it, so a
 * repeated request does not restart it.
 */
#include "utils/timeline/TweenAnimatorController.h"

#include "engine/render/renderers/SpriteRenderer.h"

#include <utility>

namespace Corvel {

TweenAnimation& TweenAnimatorController::AddAnimation(std::string name) {
    auto& animation = Owner().CreateChild(std::move(name)).Add<TweenAnimation>();
    animation.SetEnabled(false);
    _animations.emplace_back(animation);
    return animation;
}

TweenAnimation& TweenAnimatorController::AddNewSpriteSheetAnimation(std::string name, std::vector<FrameData> frames) {
    TweenAnimation& animation = AddAnimation(std::move(name));
    animation.Options().loop = LoopType::Loop;
    // Frame lengths are shares of the one second: lengths of 1 and 3 show for 0.25 and 0.75
    // seconds.
    animation.Add(TweenSpriteSwap(Owner().Get<SpriteRenderer>(), std::move(frames), {.duration = 1.f}));
    return animation;
}

void TweenAnimatorController::Play(std::string_view animationName, bool forcePlay) {
    for (const Handle<TweenAnimation>& animation : _animations) {
        if (animation->Owner().Name() != animationName) {
            animation->Stop();
            continue;
        }
        if (!forcePlay && _currentAnimationName == animationName) {
            return;
        }
        _currentAnimationName = animationName;
        animation->Play();
    }
}

void TweenAnimatorController::OnEnable() {
    if (_defaultAnimation) {
        // Recorded so that a later unforced Play of this name does not restart it.
        _currentAnimationName = _defaultAnimation->Owner().Name();
        _defaultAnimation->Play();
    }
}

} // namespace Corvel
