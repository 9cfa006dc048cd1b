/*
 * Measures how long the game stayed in the background and, after too long an absence from a
 * running offline match, ends that match or offers a revive. Pausing stores the start time and
 * whether this absence is exempt; resuming compares the time, clears both, and starts `Abandon`.
 * That coroutine waits briefly and then applies the configured outcome. The conditions are checked
 * on leaving, on return and again after the wait, since the match can change in between.
 */
#include "meta/home/GameAbandonmentController.h"

#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/home/HomeController.h"
#include "sdk/tracking/AnalyticsManager.h"

namespace Corvel {

namespace {

/// Lets the player see the match again before it ends.
constexpr float OutcomeDelay = 0.2f;

const GameAbandonmentConfig& Config() {
    return FeatureManager::Configuration().GameAbandonment.Config();
}

} // namespace

void GameAbandonmentController::OnServiceInitialize() {
    // The outcome is static and outlives this service, so it is cleared here as well as at each
    // match start.
    LastAbandonmentOutcome.reset();
    if (Config().IsEnabled) {
        EventBus::GameStartedAllModes.Subscribe(this, [](GameMode) { LastAbandonmentOutcome.reset(); });
        EventBus::GameFinishedAllModes.Subscribe(this, [this](GameMode) { ResetPauseState(); });
        // A tap on a banner takes the player out of the game.
        Sdk::AnalyticsManager::Events().OnBannerClickedEvent.Subscribe(
            this, [this](const Sdk::AdAnalyticsInfo&) { OnAdLeftApplicationEvent(); });
    }
}

void GameAbandonmentController::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    Sdk::AnalyticsManager::Events().OnBannerClickedEvent.UnsubscribeAll(this);
}

void GameAbandonmentController::OnAdLeftApplicationEvent() {
    // Set ahead of the suspension it exempts; `ResetPauseState` clears it on return or when a
    // match finishes.
    _ignoreCurrentPause = true;
    ClearMainTokenSource();
}

void GameAbandonmentController::OnApplicationPause(bool paused) {
    if (paused) {
        HandleAppPaused();
    } else {
        HandleAppResumed();
    }
}

void GameAbandonmentController::HandleAppPaused() {
    // A second pause event without a resume keeps the first start time, so the whole absence is
    // measured.
    if (!_pauseStartedAtUtc) {
        _pauseStartedAtUtc = DateTime::UtcNow();
        // A banner tap reaches us just before the game goes to the background: it counts for this suspension.
        _ignoreCurrentPause = _ignoreCurrentPause || !ShouldApplyAbandonmentLogic() || _gameplayController->IsPaused();
    }
}

void GameAbandonmentController::HandleAppResumed() {
    // Worked out before `ResetPauseState` wipes the values it reads. The limit itself counts as
    // too long: with a limit of 30, an absence of exactly 30 seconds qualifies and 29.9 does not.
    const bool wasTooLong =
        _pauseStartedAtUtc && !_ignoreCurrentPause &&
        (DateTime::UtcNow() - *_pauseStartedAtUtc).TotalSeconds() >= Config().MaxSuspendedTimeSeconds;
    ResetPauseState();
    if (wasTooLong && ShouldApplyAbandonmentLogic()) {
        Abandon(InitMainTokenSource()).Forget();
    }
}

void GameAbandonmentController::ResetPauseState() {
    _pauseStartedAtUtc.reset();
    _ignoreCurrentPause = false;
}

bool GameAbandonmentController::ShouldApplyAbandonmentLogic() const {
    // A limit of zero or less turns the feature off instead of abandoning after every pause.
    if (!FeatureManager::Configuration().GameAbandonment.IsEnabled() || Config().MaxSuspendedTimeSeconds <= 0.f) {
        return false;
    }
    const bool isOfflineMatch = _gameManager.TryGet() && _gameManager->CurrentGameMode() == GameMode::Default;
    const bool isBonusGame = _bonusGameController.TryGet() && _bonusGameController->IsBonusGameOngoing();
    // `HasLivingPlayer` has to come before the calls on `_gameplayController`, because it is what
    // checks that the controller exists.
    return isOfflineMatch && !isBonusGame && HasLivingPlayer() && _gameplayController->IsInGame() &&
           !_gameplayController->IsWaitingForRevive();
}

bool GameAbandonmentController::HasLivingPlayer() const {
    const Handle<Player> player = _gameplayController.TryGet() ? _gameplayController->MainPlayer() : nullptr;
    return player && !player->IsDead() && !player->IsFinished();
}

Task<> GameAbandonmentController::Abandon(CancellationToken token) {
    // A pause that somebody else set before is left alone: only the one taken here is released
    // below.
    const bool holdsPause = !_gameplayController->IsPaused();
    if (holdsPause) {
        _gameplayController->PauseGame(/*pauseJoystick=*/true);
    }
    // Cancellation comes back as a value instead of unwinding, so the code below still runs and
    // releases the pause.
    const bool isCancelled = co_await Delay(OutcomeDelay, token, /*ignoreTimeScale=*/false).SuppressCancellation();

    // Only a revive offer needs the match to stay paused.
    const bool offersRevive = !isCancelled && Config().Outcome == AbandonmentOutcome::Revive && HasLivingPlayer();
    // Also taken when the player died during the wait: the match resumes and no outcome is
    // applied.
    if (holdsPause && !offersRevive) {
        ResumeGameIfStillPaused();
    }
    if (!isCancelled) {
        TryApplyAbandonmentLogic();
    }
}

std::optional<AbandonmentOutcome> GameAbandonmentController::TryApplyAbandonmentLogic() {
    // Covers a missing controller too, which makes the dereference below valid.
    if (!HasLivingPlayer()) {
        return std::nullopt;
    }
    GameplayController& match = *_gameplayController;
    // Recorded before the match is ended, so that whatever reacts to the ending can already read
    // it.
    LastAbandonmentOutcome = Config().Outcome;
    switch (Config().Outcome) {
    case AbandonmentOutcome::Menu:
        // The match is terminated before home opens over it.
        match.TerminateGameWithoutProgress();
        if (_homeController.TryGet()) {
            _homeController->Open(HomeOpeningOrigin::GameAbandonment);
        }
        return AbandonmentOutcome::Menu;
    case AbandonmentOutcome::LevelEnd:
        GameplayController::SkipPostGameInterstitial = true;
        match.MainPlayer()->KillPlayer(/*fromVictory=*/false, DeathReason::time_out);
        return AbandonmentOutcome::LevelEnd;
    default:
        // The revive settings are in place before `Die`, so they already hold when the death is
        // handled.
        match.PauseGame(/*pauseJoystick=*/true);
        match.SetSkipNextReviveDelay(true);
        GameplayController::SetIgnoreReviveRequirement(true);
        match.MainPlayer()->Die({.PlayDestroyFx = false, .Reason = DeathReason::time_out});
        return AbandonmentOutcome::Revive;
    }
}

void GameAbandonmentController::ResumeGameIfStillPaused() const {
    // The pause may have been lifted, or the controller may be gone, by the time the wait is over.
    if (_gameplayController.TryGet() && _gameplayController->IsPaused()) {
        _gameplayController->ResumeGame();
    }
}

} // namespace Corvel
