/*
 * Plays the visual transition around a break's interstitial, driven by two events of the break
 * timer. `FadeIn` creates a dimmer on the current screen and, on a match screen, enlarges the
 * clock towards its middle; `FadeOut` reverses the dimming, sends the clock away and schedules
 * `Finish`, which cleans up. The handles and the saved clock transform carry the state from one
 * step to the next.
 */
#include "sdk/ads/BreaktimeOverlayController.h"

#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/GameScreenView.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

constexpr float OverlayAlpha = 0.75f;
constexpr float ClockMagnification = 2.f;
constexpr Vector3 OutPosition{0.f, 5.f, 0.f};

} // namespace

void BreaktimeOverlayController::OnWake() {
    Listen().Forget();
}

Task<> BreaktimeOverlayController::Listen() {
    // The timer may be registered after this object wakes, so subscribing waits for it.
    co_await Wait::Until(ServiceController::IsRegistered<BreaktimeTimerController>, LifetimeToken());
    const auto timer = ServiceController::Get<BreaktimeTimerController>();
    timer->TransitionToFsStarted.Subscribe(this, &BreaktimeOverlayController::FadeIn);
    timer->TransitionFromFsStarted.Subscribe(this, &BreaktimeOverlayController::FadeOut);
}

void BreaktimeOverlayController::FadeIn(float duration) {
    const Handle<UIScreenView> screen = ServiceController::Get<UIController>()->CurrentScreen();
    if (!screen) {
        return;
    }
    _overlay = Kit::Dimmer(screen->Owner());
    _overlay->SetAlpha(0.f);
    // Unscaled, because the timer pauses the match before raising this event and waits out the
    // same duration in unscaled time.
    Tween::Fade(*_overlay, OverlayAlpha, duration).Ease(Ease::InCubic).Unscaled();
    const auto matchScreen = screen.As<IGameScreenView>();
    _breaktimeClock = matchScreen ? matchScreen->BreaktimeClock() : nullptr;
    if (_breaktimeClock) {
        // Saved before the tweens start, since `Finish` needs the resting values.
        _clockPosition = _breaktimeClock->Position();
        _clockScale = _breaktimeClock->LocalScale();
        Tween::Move(*_breaktimeClock, _overlay->Owner().Position(), duration).Ease(Ease::OutCubic).Unscaled();
        Tween::Scale(*_breaktimeClock, _clockScale * ClockMagnification, duration).Ease(Ease::OutCubic).Unscaled();
        _overlay->Owner().SetAsFirstSibling();
    }
}

void BreaktimeOverlayController::FadeOut(float duration) {
    if (_breaktimeClock) {
        Tween::Scale(*_breaktimeClock, 0.f, duration).Ease(Ease::InCubic).Unscaled();
        Tween::Move(*_breaktimeClock, _breaktimeClock->Position() + OutPosition, duration)
            .Ease(Ease::OutQuint)
            .Unscaled();
    }
    if (_overlay) {
        Tween::Fade(*_overlay, 0.f, duration).Ease(Ease::InCubic).Unscaled();
    }
    Tween::DelayedCall(this, duration, [this] { Finish(); });
}

void BreaktimeOverlayController::Finish() {
    if (_overlay) {
        Destroy(_overlay->Owner());
    }
    if (_breaktimeClock) {
        // `FadeOut` shrinks the clock to zero. Left so, the next `FadeIn` would save zero as the
        // resting scale, and doubling it would still give zero.
        _breaktimeClock->SetLocalScale(_clockScale);
        _breaktimeClock->SetPosition(_clockPosition);
    }
}

} // namespace Corvel
