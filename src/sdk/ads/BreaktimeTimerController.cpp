/*
 * Counts seconds of play in an offline match and interrupts it with an ad break when they run out.
 * A local player's spawn decides whether breaks apply and launches `CountDown`, which ticks the
 * clock near its end and hands over to `TakeBreak`. Match and player events stop, reset or
 * relaunch the countdown; `_breaktimeTimer` outlives the routine, so the count can go on after a
 * pause. Remote configuration, first-week changes and adaptive pacing together set the length and
 * whether a break may happen.
 */
#include "sdk/ads/BreaktimeTimerController.h"

#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/config/FirstWeekConfig.h"
#include "meta/offers/ShopController.h"
#include "powers/breaktime/PowersBreakTimePopupView.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/ads/AdaptiveFsFrequencyService.h"
#include "sdk/ads/BreaktimeWithTimerConfig.h"
#include "sdk/ads/FSGracePeriodConfig.h"
#include "sdk/ads/IngameFSConfig.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "ui/framework/UIController.h"

namespace Corvel {

namespace {

constexpr const char* InterstitialType = "break_time";

const BreaktimeWithTimerConfig& Breaktime() {
    return FeatureManager::Configuration().BreaktimeWithTimer.Config();
}

const FSGracePeriodConfig& Grace() {
    return FeatureManager::Configuration().FSGracePeriodConfig.Config();
}

/// No ad would come of a break, so the player is not disturbed with its clock.
bool IsBreakPointless() {
    // Grace rules out both kinds of break. Whether an interstitial would show matters only to the
    // simple kind, since the other opens a popup that offers a video.
    return BreaktimeTimerController::IsHeldBackByGrace() ||
           (Breaktime().SimpleBreaktime && !ServiceController::Get<GameManager>()->InterstitialWouldShow(
                                               /*ignoreConditions=*/false, InterstitialType));
}

} // namespace

bool BreaktimeTimerController::IsEnabled() {
    // Adaptive pacing wins over the remote switches and over the exemption for spenders.
    if (AdaptiveFsFrequencyService::IsEnabled()) {
        return true;
    }
    const IngameFSConfig& inGame = FeatureManager::Configuration().IngameFs.Config();
    const bool isExempt = inGame.DisableForSpenders && ShopController::IsSpender();
    return inGame.UseIngameFS && FeatureManager::Configuration().BreaktimeWithTimer.IsEnabled() && !isExempt;
}

bool BreaktimeTimerController::IsTimeGraceForcedFs() {
    return Grace().IsTimeGraceFsEnabled && Grace().HardFSAfterTimePlayed && !GameManager::IsGamesCountGraceReached();
}

bool BreaktimeTimerController::IsInGracePeriod() {
    const bool hasPlayedLongEnough = !Grace().IsTimeGraceFsEnabled || GameManager::IsTimePlayedGraceReached();
    // The ordinary way out of the grace needs all three conditions. The forced way, below, needs
    // only a loaded interstitial: with too few games played and `HardFSAfterTimePlayed` on, the
    // grace is over as soon as one is available.
    if (Sdk::QuorvinTallix::InterstitialCanBeShown() && GameManager::IsGamesCountGraceReached() &&
        hasPlayedLongEnough) {
        return false;
    }
    return !IsTimeGraceForcedFs() || !Sdk::QuorvinTallix::IsInterstitialAvailable(/*showLogs=*/false);
}

bool BreaktimeTimerController::IsHeldBackByGrace() {
    return !AdaptiveFsFrequencyService::IsEnabled() && Breaktime().DisableDuringFsGrace && IsInGracePeriod();
}

void BreaktimeTimerController::UseBreaktimeMultiplier(Action onSuccess, Action onFailure) {
    const auto answer = [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](bool isEarned) {
        // Either action may be empty, in which case that outcome is ignored.
        if (const Action& action = isEarned ? onSuccess : onFailure) {
            action();
        }
    };
    ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(answer, Placement::break_time);
}

float BreaktimeTimerController::ChooseDuration() {
    // Sources are tried from most to least specific. An override below 1 counts as unset; without
    // override or adaptive pacing, the configuration's defaults give 60 seconds for a forced break
    // and 105 otherwise.
    if (const int override = FirstWeekController::Config().BreaktimeOverride;
        override >= 1 && FirstWeekController::IsChangeActive(FtueChange::OverrideBreaktime)) {
        return static_cast<float>(override);
    }
    if (AdaptiveFsFrequencyService::IsEnabled()) {
        return static_cast<float>(AdaptiveFsFrequencyService::GetFSDuringGameInterval());
    }
    return IsTimeGraceForcedFs() ? Grace().FSDisabledUntilSecondsPlayed : Breaktime().BreaktimeDuration;
}

void BreaktimeTimerController::OnServiceInitialize() {
    ServiceController::Get<ZoneManager>()->PlayerSpawn.Subscribe(this, &BreaktimeTimerController::OnPlayerSpawned);
    _match->OnGameFinish.Subscribe(this, &BreaktimeTimerController::StopBreaktime);
    // Stops the routine without `Cancel`, so the seconds counted so far are kept and `Launch`
    // continues from them on resume.
    _match->OnGamePause.Subscribe(this, [this] { _breaktimeRoutine.Stop(); });
    _match->OnGameResume.Subscribe(this, &BreaktimeTimerController::Launch);
}

void BreaktimeTimerController::OnPlayerSpawned(const Handle<Player>& player) {
    if (!player->IsLocalPlayer() || FirstWeekController::IsChangeActive(FtueChange::ForceNoBreaktime)) {
        return;
    }
    _enabledInCurrentGame = IsEnabled() || IsTimeGraceForcedFs();
    // A player that spawns again may still carry these handlers; clearing them first keeps one of
    // each.
    player->Dying.UnsubscribeAll(this);
    player->Winning.UnsubscribeAll(this);
    player->Respawned.UnsubscribeAll(this);
    player->Dying.Subscribe(this, [this](const auto&, const auto&) { Cancel(); });
    player->Winning.Subscribe(this, [this](const auto&) { Cancel(); });
    player->Respawned.Subscribe(this, [this](const auto&...) { Launch(); });
    _breaktimeTimer = 0.f;
    Launch();
}

void BreaktimeTimerController::StopBreaktime() {
    Cancel();
    // With the flag down, a later resume or respawn cannot launch a countdown; the local player's
    // next spawn sets it again.
    _enabledInCurrentGame = false;
}

void BreaktimeTimerController::Launch() {
    // Resume, respawn and spawn can all ask for a launch, and the pending check keeps two
    // countdowns from advancing the same timer.
    if (_enabledInCurrentGame && !_breaktimeRoutine.IsPending()) {
        _breaktimeRoutine = StartRoutine(CountDown());
    }
}

void BreaktimeTimerController::Cancel() {
    _breaktimeTimer = 0.f;
    _breaktimeRoutine.Stop();
    BreakTimeCanceled.Raise();
}

Task<> BreaktimeTimerController::CountDown() {
    const float duration = ChooseDuration();
    do {
        co_await Wait::Seconds(1.f);
        if (!_match->IsInGame()) {
            BreakTimeCanceled.Raise();
            co_return;
        }
        // One step per second. With a duration of 105 and a clock of 5, second 99 leaves 6 and
        // stays silent, second 100 leaves 5 and starts the ticks, and second 105 leaves 0 and ends
        // the loop.
        const float secondsLeft = duration - ++_breaktimeTimer;
        if (secondsLeft > Breaktime().ClockShownDuration) {
            continue;
        }
        if (IsBreakPointless()) {
            // Starts the count over instead of breaking. The loop's test for zero keeps it running
            // after this reset, even if the duration is itself zero.
            _breaktimeTimer = 0.f;
            BreakTimeCanceled.Raise();
        } else {
            ClockBreakTimeTick.Raise(static_cast<int>(secondsLeft));
        }
    } while (_breaktimeTimer == 0.f || _breaktimeTimer < duration);
    // Reset before the wait, so whichever way this ends, the next countdown starts from nothing.
    _breaktimeTimer = 0.f;
    // The break's popup would be refused while another view comes in, and would close one that the player has open.
    co_await Wait::Until([] { return ServiceController::Get<UIController>()->IsFreeForAPopup(); }, LifetimeToken());
    // The wait for a free screen has no time limit, so the match may have ended or been paused
    // meanwhile.
    if (!_match->IsInGame() || _match->IsPaused()) {
        BreakTimeCanceled.Raise();
        co_return;
    }
    // Runs apart from `_breaktimeRoutine`, because the pause handler stops that routine and a
    // break awaited inside it would be stopped too.
    TakeBreak().Forget();
}

Task<> BreaktimeTimerController::TakeBreak() {
    const CancellationToken token = LifetimeToken();
    BreakTimeCanceled.Raise();
    _match->PauseGame(/*pauseJoystick=*/true);
    if (!Breaktime().SimpleBreaktime) {
        // The popup resumes the match, after its video or the interstitial that declining it shows.
        const Handle<PowersBreakTimePopupView> popup =
            co_await ServiceController::Get<UIController>()->OpenPopup<PowersBreakTimePopupView>(
                token, PowersBreakTimePopupView::ParamsForSelectedCharacter(), {.Origin = UINavigationOrigin::Neutral});
        // Refused, or overtaken by a screen: a match held with nothing to answer would stay so.
        if (!popup && !token.IsCancelled() && _match.TryGet()) {
            _match->ResumeGame();
        }
        co_return;
    }
    TransitionToFsStarted.Raise(FsTransitionDuration);
    // Waits as long as the listeners were told their transition lasts, so the dimming is done
    // before the ad opens.
    co_await Wait::UnscaledSeconds(FsTransitionDuration, token);
    co_await ServiceController::Get<GameManager>()
        ->ShowInterstitialAsync(/*ignoreConditions=*/false, InterstitialType)
        .WithCancellation(token);
    TransitionFromFsStarted.Raise(FsTransitionDuration);
    co_await Wait::UnscaledSeconds(FsTransitionDuration, token);
    // Resuming comes last, after the fade out; the resume handler then launches the next
    // countdown.
    _match->ResumeGame();
}

} // namespace Corvel
