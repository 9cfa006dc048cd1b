/*
 * Runs one tween at a time: enabling waits out the delay and plays, while disabling cancels the
 * wait and kills the tween.
 */
#include "ui/animations/IdleAnimation.h"

namespace Corvel {

void IdleAnimation::Play() {
    // A second `Play` would otherwise leave two tweens driving one widget.
    _tween.Kill();
    _tween = CreateTween().Link(Owner());
}

void IdleAnimation::Stop() {
    _tween.Kill();
    Restore();
}

void IdleAnimation::OnDisable() {
    ClearMainTokenSource();
    _tween.Kill();
}

void IdleAnimation::Launch() {
    PlayAfterDelay(InitMainTokenSource()).Forget();
}

Task<> IdleAnimation::PlayAfterDelay(CancellationToken token) {
    if (InitialDelay > 0.f) {
        co_await Delay(InitialDelay, token);
    }
    Play();
}

} // namespace Corvel
