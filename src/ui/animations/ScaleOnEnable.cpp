/*
 * Scales a node between two sizes, on enabling or on request, using one tween handle for both the
 * delay and the scaling, so a new run cancels either.
 */
#include "ui/animations/ScaleOnEnable.h"

#include "engine/scene/Node.h"

namespace Corvel {

void ScaleOnEnable::OnEnable() {
    if (!ScaleOnEnabled) {
        return;
    }
    if (Delay <= 0.f) {
        ScaleFrom();
        return;
    }
    _tween.Kill();
    // Otherwise the node would show its old scale during the delay.
    Owner().SetLocalScale(From);
    _tween = DelayCall(Delay, [this] { ScaleFrom(); });
}

void ScaleOnEnable::Run(Vector3 from, Vector3 to, Action onCompleted) {
    _tween.Kill();
    Owner().SetLocalScale(from);
    _tween = Tween::Scale(Owner(), to, Duration).Ease(Easing).Unscaled(!ScaledTime);
    if (onCompleted) {
        _tween.OnComplete(this, std::move(onCompleted));
    }
}

} // namespace Corvel
