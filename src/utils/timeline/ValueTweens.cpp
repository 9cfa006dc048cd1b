/*
 * Implements tweens whose progress drives more than one plain value: a node's pose between two
 * others, a sprite out of a list of frames, or the time of another timeline. The first two hand 0
 * and 1 to TargetedTween as their end values, so SetProperty works with plain progress.
 */
#include "utils/timeline/ValueTweens.h"

#include "engine/render/renderers/SpriteRenderer.h"
#include "utils/timeline/TweenAnimation.h"

#include <utility>

namespace Corvel {

TweenTransform::TweenTransform(Handle<Node> target, Handle<Node> from, Handle<Node> to, TweenTiming timing)
    : TargetedTween(std::move(target), 0.f, 1.f, std::move(timing)), from(std::move(from)), to(std::move(to)) {}

void TweenTransform::SetProperty(float progress) {
    _progress = progress;
    if (!from || !to) {
        return;
    }
    // Unclamped, so an ease that overshoots carries the node past its ends.
    target->SetPosition(LerpUnclamped(from->Position(), to->Position(), progress));
    target->SetRotation(glm::slerp(from->Rotation(), to->Rotation(), progress));
    target->SetLocalScale(LerpUnclamped(from->LocalScale(), to->LocalScale(), progress));
}

TweenSpriteSwap::TweenSpriteSwap(Handle<SpriteRenderer> target, std::vector<FrameData> frames, TweenTiming timing)
    : TargetedTween(std::move(target), 0.f, 1.f, std::move(timing)), frames(std::move(frames)) {}

void TweenSpriteSwap::SetProperty(float progress) {
    _innerProgress = progress;
    float total = 0.f;
    for (const FrameData& frame : frames) {
        total += frame.relativeDuration;
    }
    float frameEnd = 0.f;
    for (const FrameData& frame : frames) {
        frameEnd += frame.relativeDuration;
        // Frames of length 1, 1 and 2 total 4; at progress 0.5 the sought point is 2, and the
        // first frame that ends beyond it is the third.
        if (frameEnd > total * Math::Clamp01(progress)) {
            target->SetSprite(frame.sprite);
            return;
        }
    }
}

ChildAnimationTween::ChildAnimationTween(Handle<TweenAnimation> childAnimation, TweenTiming timing)
    : TweenBase(std::move(timing)), _childAnimation(std::move(childAnimation)) {}

// The child's length in the parent's time: 3 seconds at speed 2 take 1.5. Without a child, or at
// speed 0, the answer is 0, which also avoids the division.
float ChildAnimationTween::Duration() const {
    const float speed = _childAnimation ? _childAnimation->Options().speed : 0.f;
    return speed == 0.f ? 0.f : _childAnimation->Duration() / speed;
}

void ChildAnimationTween::SetDuration(float duration) {
    if (_childAnimation) {
        _childAnimation->SetDuration(duration);
    }
}

void ChildAnimationTween::SetFactor(float factor) {
    if (_childAnimation) {
        _childAnimation->Scrub(_childAnimation->Duration() * factor);
    }
}

} // namespace Corvel
