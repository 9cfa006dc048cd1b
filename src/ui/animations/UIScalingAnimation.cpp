/*
 * Grows, pulses and shrinks a node around a scale remembered once. `ShowAsync` activates the node
 * and goes through `Appear`, which resets the scale and starts the pulse, at once or after growing
 * in. `HideAsync` ends in deactivation, and disabling puts the remembered scale back.
 */
#include "ui/animations/UIScalingAnimation.h"

#include "engine/scene/Node.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

void UIScalingAnimation::Initialize() {
    // A later call must not take a pulsing or half-grown scale for the original, nor replace an
    // overridden one.
    if (_originalScale) {
        return;
    }
    // The button must see the scale before this changes it.
    if (const auto button = Owner().Get<UIButtonView>()) {
        button->Initialize();
    }
    _originalScale = Owner().LocalScale();
}

void UIScalingAnimation::Play() {
    Initialize();
    _pulse.Kill();
    if (ScaleLoopEnabled) {
        // Only the x of the widget's scale counts: a factor of 1.2 on a scale of 2 peaks at 2.4.
        const Vector3 target = IsRelativeScale ? ScaleFactor * _originalScale->x : ScaleFactor;
        _pulse = Tween::Scale(Owner(), target, Duration).Ease(Easing).Loops(Tween::Forever, LoopMode::Yoyo);
    }
}

void UIScalingAnimation::Stop() {
    Initialize();
    Tween::KillAll(Owner());
    Owner().SetLocalScale(*_originalScale);
}

Task<> UIScalingAnimation::ShowAsync() {
    Initialize();
    Owner().SetActive(true);
    Appear();
    return _transition.Await();
}

void UIScalingAnimation::Appear() {
    Stop();
    if (!ScaleInEnabled) {
        Play();
        return;
    }
    Owner().SetLocalScale(ScaleInStart);
    _transition =
        Tween::Scale(Owner(), *_originalScale, ScaleInDuration).Ease(ScaleInEase).OnComplete(this, [this] { Play(); });
}

Task<> UIScalingAnimation::HideAsync() {
    Initialize();
    Tween::KillAll(Owner());
    if (!Owner().ActiveSelf()) {
        Owner().SetLocalScale(0.f);
    } else if (ScaleOutEnabled) {
        _transition = Tween::Scale(Owner(), 0.f, ScaleOutDuration).Ease(ScaleOutEase).OnComplete(this, [this] {
            Owner().SetActive(false);
        });
    } else {
        Owner().SetActive(false);
    }
    return _transition.Await();
}

void UIScalingAnimation::OnEnable() {
    Appear();
}

void UIScalingAnimation::OnDisable() {
    // Growing in ends by calling `Play`, so `Stop` has to come after this to end that pulse.
    _transition.Complete();
    Stop();
}

} // namespace Corvel
