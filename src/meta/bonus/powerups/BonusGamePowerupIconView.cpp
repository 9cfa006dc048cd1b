/*
 * Animates one power-up icon through its appearance, flight, bump, slide, blinking and exit. The
 * tweens are built once, most of them in OnWake and the flight in ConfigureFlight, then restarted
 * or paused so that an icon can be reused. The flight tween does not move the node: it writes
 * FlightProgress for the owner to read and calls the landed callback at the end. An inactive node
 * is the resting state, reached when the exit sequence completes or directly through
 * HideImmediate.
 */
#include "meta/bonus/powerups/BonusGamePowerupIconView.h"

#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

namespace {

// Reusable: built once, kept when complete, dying with the icon, and started only when asked.
Tween Reusable(Tween tween, Node& owner) {
    return tween.AutoKill(false).Link(owner).Pause();
}

// The appear and move tweens are built one second long, so this scale gives them the wanted
// duration: 0.25 s needs a scale of 4. The minimum avoids dividing by zero.
float TimeScaleFor(float duration) {
    return 1.f / std::max(duration, BonusGamePowerupIconView::MinTweenDuration);
}

} // namespace

void BonusGamePowerupIconView::OnWake() {
    Node& owner = Owner();
    // Must be read before Appear sets the scale to zero, because the appear and bump tweens are
    // built to end at this value.
    _restScale = owner.LocalScale();
    _appearTween = Reusable(Tween::Scale(owner, _restScale, 1.f).Ease(Ease::OutBack), owner);
    _bumpSequence = Reusable(
        Tween::Sequence()
            .Append(Tween::Scale(owner, _restScale * _bumpScale, _bumpDuration * BumpGrowFraction).Ease(Ease::OutQuad))
            .Append(Tween::Scale(owner, _restScale, _bumpDuration * (1.f - BumpGrowFraction)).Ease(Ease::OutBack)),
        owner);
    _moveTween = Reusable(
        Tween::Progress(this, 1.f, [this](float t) { Owner().SetLocalPosition(_moveFrom + (_moveTo - _moveFrom) * t); })
            .Ease(Ease::OutCubic),
        owner);
    _blinkTween =
        Reusable(Tween::DelayedCall(this, BlinkPeriod, [this] { OnBlinkStep(); }, false).Loops(Tween::Forever), owner);
    // Without an item there is no start or exit sequence; Show and Hide test for that and switch
    // the node directly.
    if (!_item) {
        return;
    }
    _startSequence = Reusable(Tween::Sequence()
                                  .Append(Tween::Scale(*_item, ItemPeakScale, StartGrowDuration).Ease(Ease::OutQuad))
                                  .Append(Tween::Scale(*_item, 1.f, StartSettleDuration)),
                              owner);
    _exitSequence = Reusable(Tween::Sequence()
                                 .Append(Tween::Scale(*_item, ItemPeakScale, ExitGrowDuration).Ease(Ease::OutQuad))
                                 .Append(Tween::Scale(*_item, 0.f, _exitDuration - ExitGrowDuration).Ease(Ease::InQuad))
                                 .OnComplete(this, [this] { Owner().SetActive(false); }),
                             owner);
}

void BonusGamePowerupIconView::OnDestroy() {
    for (const Tween* tween :
         {&_appearTween, &_bumpSequence, &_moveTween, &_flightTween, &_startSequence, &_exitSequence, &_blinkTween}) {
        tween->Kill();
    }
}

// A second call only swaps the callback, which is read on completion; the delay, duration and ease
// of the first call stay. The delay leaves time for the appear animation before the icon sets off.
void BonusGamePowerupIconView::ConfigureFlight(float delay, float duration, Ease ease,
                                               std::function<void(Handle<BonusGamePowerupIconView>)> landed) {
    _flightLanded = std::move(landed);
    if (_flightTween.IsActive()) {
        return;
    }
    _flightTween = Reusable(Tween::Progress(this, duration, [this](float t) { FlightProgress = t; })
                                .Ease(ease)
                                .Delay(delay)
                                .OnComplete(this,
                                            [this] {
                                                if (_flightLanded) {
                                                    _flightLanded(Handle<BonusGamePowerupIconView>(this));
                                                }
                                            }),
                            Owner());
}

// Pausing does not complete a tween, so a stopped flight does not land and a stopped exit does not
// deactivate the node. Blinking is left out, as callers turn it off through SetBlinking, which
// also resets the tint.
void BonusGamePowerupIconView::PauseAllTweens() {
    for (const Tween* tween :
         {&_appearTween, &_bumpSequence, &_moveTween, &_flightTween, &_startSequence, &_exitSequence}) {
        if (tween->IsActive()) {
            tween->Pause();
        }
    }
}

void BonusGamePowerupIconView::Show() {
    // An exit left running from the last use would deactivate the node in the middle of the new
    // appearance.
    PauseAllTweens();
    Owner().SetActive(true);
    SetBlinking(false);
    if (_startSequence.IsActive()) {
        _item->SetLocalScale(0.f);
        _startSequence.Restart();
    }
}

void BonusGamePowerupIconView::Appear(float duration) {
    // Show has to come first, because it pauses the appear tween along with the others.
    Show();
    Owner().SetLocalScale(0.f);
    _appearTween.TimeScale(TimeScaleFor(duration));
    _appearTween.Restart();
}

void BonusGamePowerupIconView::StartFlight(BonusGamePrizeType type, Vector3 worldStart, float duration, float radius) {
    FlightType = type;
    FlightStart = worldStart;
    // The tween will not have stepped yet, and a value of 1 left from the last flight would place
    // the icon on its slot for a moment.
    FlightProgress = 0.f;
    EffectDuration = duration;
    EffectRadius = radius;
    if (_flightTween.IsActive()) {
        _flightTween.Restart();
    }
}

void BonusGamePowerupIconView::SetFlightPaused(bool paused) {
    if (!_flightTween.IsActive()) {
        return;
    }
    if (paused) {
        _flightTween.Pause();
    } else {
        _flightTween.Play();
    }
}

void BonusGamePowerupIconView::Hide() {
    // A slide still under way is stopped so that the icon leaves from where it is.
    if (_moveTween.IsActive()) {
        _moveTween.Pause();
    }
    SetBlinking(false);
    if (!_exitSequence.IsActive()) {
        Owner().SetActive(false);
        return;
    }
    _startSequence.Pause();
    // The start sequence may have been cut short, so the item goes to full size before the exit
    // grows and shrinks it.
    _item->SetLocalScale(1.f);
    _exitSequence.Restart();
}

void BonusGamePowerupIconView::HideImmediate() {
    PauseAllTweens();
    SetBlinking(false);
    Owner().SetActive(false);
}

void BonusGamePowerupIconView::Bump() {
    _appearTween.Pause();
    // A bump during the appearance would otherwise begin from a partly grown icon.
    Owner().SetLocalScale(_restScale);
    _bumpSequence.Restart();
}

void BonusGamePowerupIconView::MoveTo(Vector3 localPosition, float duration) {
    // Starting from the current position lets a new target interrupt a slide without a jump.
    _moveFrom = Owner().LocalPosition();
    _moveTo = localPosition;
    _moveTween.TimeScale(TimeScaleFor(duration));
    _moveTween.Restart();
}

// Called with the time left on every pass of the effect loop, so a refresh that lifts it above
// BlinkStartTime stops the blinking again.
void BonusGamePowerupIconView::Tick(float remaining) {
    SetBlinking(remaining <= BlinkStartTime);
}

void BonusGamePowerupIconView::SetBlinking(bool on) {
    // The unchanged case must return early: Tick asks for blinking every frame, and restarting the
    // tween each time would keep it from ever reaching BlinkPeriod.
    if (!_blinkRenderer || _blinking == on) {
        return;
    }
    _blinking = on;
    _blinkOn = on;
    _blinkRenderer->SetTint(_blinkRenderer->Tint().WithAlpha(on ? 1.f : 0.f));
    if (on) {
        _blinkTween.Restart();
    } else if (_blinkTween.IsActive()) {
        _blinkTween.Pause();
    }
}

// Each period flips the tint between opaque and clear, so a full blink takes two periods.
void BonusGamePowerupIconView::OnBlinkStep() {
    if (!_blinking || !_blinkRenderer) {
        return;
    }
    _blinkOn = !_blinkOn;
    _blinkRenderer->SetTint(_blinkRenderer->Tint().WithAlpha(_blinkOn ? 1.f : 0.f));
}

} // namespace Corvel
