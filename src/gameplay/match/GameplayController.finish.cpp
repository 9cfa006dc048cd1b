/*
 * Ends a match, by a win, a loss, giving up or leaving without progress. A win or loss goes
 * through FinishGame, which records and tracks the result, perhaps plays a bonus game, and then
 * lets FinishGameInternal send the signals and show an interstitial before the last callback
 * closes the match. Leaving without progress skips that chain and discards what was earned.
 * ReleaseControls is common to these ways out and makes a new Play possible.
 */
#include "gameplay/match/GameplayController.h"

#include "appservices/audio/MusicManager.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/control/CameraZoom.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/BonusGameController.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/AdjustLevelTracker.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/GameTimeMetricsTracker.h"
#include "sdk/analytics/GameplayMetricsTracker.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "utils/lighting/LightController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvel {

namespace {

constexpr float LeastCompletedPercent = 1.f;
constexpr int WholeArenaPercent = 100;

bool MilestonesHoldBonusGame() {
    const auto milestones = ServiceController::TryGet<GameplayMilestonesController>();
    return milestones && milestones->HasBonusGameToReward();
}

} // namespace

void GameplayController::OnLocalPlayerLost(const Handle<Player>& player) {
    if (player) {
        UnsubscribeLocalPlayerListeners(*player);
        FinishGame(player->ZonePercent(), /*win=*/false, nullptr);
    }
}

void GameplayController::OnLocalPlayerWon(const Handle<Player>& player) {
    // Read first, because FinishGame can run right through to the winner's KillPlayer before it
    // returns.
    const float percent = player->ZonePercent();
    UnsubscribeLocalPlayerListeners(*player);
    FinishGame(percent, /*win=*/true, player);
    SetLastCompletedPercentTo(percent);
}

void GameplayController::FinishGame(float fillPercentage, bool win, const Handle<Player>& victoryPlayer) {
    // Tests and sets the flag in one step, so a second finish is logged and changes nothing.
    // ResetMatchState clears it for the next match.
    if (std::exchange(_isGameFinished, true)) {
        VandorLogger::LogException(std::logic_error("FinishGame called on an already finished game"),
                                   LogCategory::Gameplay);
        return;
    }
    const Handle<Player> player = MainPlayer();
    // Must precede the tracking and the bonus game decision, which both read
    // _lastCompletedPercent.
    RecordResult(fillPercentage);
    _lastKillCount = player ? player->KillCount() : 0;
    if (player && (BonusGameController::IsEnabled() || MilestonesHoldBonusGame())) {
        player->RedeemGameplayCurrencies();
    }
    TrackResult(win);
    ClearMatchEffects();
    Sdk::QuorvinTallix::SetCrashReportingCustomData("game_count", std::to_string(AnalyticsHelper::GetGameCount()));

    if (ShouldStartBonusGame()) {
        // The rest of the finish waits for the bonus game, and _isInGame stays true until then.
        _bonusGameController->StartBonusGame(
            WhileAlive(this, [this, victoryPlayer] { FinishGameInternal(victoryPlayer); }), _lastCompletedPercent);
    } else {
        FinishGameInternal(victoryPlayer);
    }
}

void GameplayController::RecordResult(float fillPercentage) {
    _lastRawCompletedPercent = fillPercentage;
    SetLastCompletedPercentTo(LastRawCompletedPercentClamped());
}

void GameplayController::SetLastCompletedPercentTo(float percent) {
    _lastCompletedPercent = Math::FloorToInt(percent);
}

float GameplayController::LastRawCompletedPercentClamped() const {
    // A raw 0.3 is recorded as 1 and 57.8 as 57, while _lastRawCompletedPercent keeps the
    // unrounded figure.
    return std::max(_lastRawCompletedPercent, LeastCompletedPercent);
}

void GameplayController::TrackResult(bool win) {
    GameplayTrackingHelper::TrackGameFinished(win, _lastCompletedPercent, _gameplayMetrics->Track(),
                                              _killerTrackingInfos);
    TrackingHelper::TrackGameFinishedFunnel();
}

void GameplayController::ClearMatchEffects() {
    _deathScene.Kill();
    _zoom->Clear();
    if (SpawnManager::IsEnabled()) {
        ServiceController::Get<SpawnManager>()->OnGameEnd();
    }
}

bool GameplayController::ShouldStartBonusGame() const {
    if (!_bonusGameController.TryGet()) {
        return false;
    }
    // With milestones on, they alone decide, and a full arena does not earn a bonus game by
    // itself.
    if (FeatureManager::Configuration().GameplayMilestones.IsEnabled()) {
        return MilestonesHoldBonusGame();
    }
    // The percentage is already rounded down, so 99.9 counts as 99 and does not qualify.
    return BonusGameController::IsEnabled() && _lastCompletedPercent >= WholeArenaPercent;
}

void GameplayController::FinishGameInternal(const Handle<Player>& victoryPlayer) {
    _gameTimeMetricsTracker->Start();
    ReleaseControls();
    // Taken now, since the signals below clear it.
    const bool skipsInterstitial = std::exchange(SkipPostGameInterstitial, false);

    OnGameFinish.Raise();
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    EventBus::FireGameEnded(CurrentCharacter(), _lastCompletedPercent, GameMode::Default);
    if (const auto music = ServiceController::TryGet<MusicManager>()) {
        music->SwitchMusic(MusicFadeSeconds, MusicType::Ambient);
    }
    // Cleared after the finish signals, so their listeners can still reach GetLocalPlayer;
    // listeners of the end screen event below no longer can.
    SetIsInGame(false);
    OnGameEndScreen.Raise();
    SetMinimapEnabled(false);

    if (skipsInterstitial) {
        OnGameFinishedFSCallback(victoryPlayer);
    } else {
        TryShowFsAfterGame(WhileAlive(this, [this, victoryPlayer](bool) { OnGameFinishedFSCallback(victoryPlayer); }));
    }
    VandorDebugger::TryRefresh(this);
}

void GameplayController::TryShowFsAfterGame(std::function<void(bool)> callback) {
    if (_gameEndedFsSeen || !Sdk::QuorvinTallix::IsInterstitialAvailable(/*showLogs=*/false)) {
        // Reports true although nothing was shown, because the callback carries the rest of the
        // match end and has to run.
        callback(true);
        return;
    }
    _gameEndedFsSeen = true;
    ServiceController::Get<GameManager>()->ShowInterstitial(std::move(callback), /*ignoreConditions=*/false,
                                                            "After_Game_Complete");
}

void GameplayController::OnGameFinishedFSCallback(const Handle<Player>& victoryPlayer) const {
    // The winner stays alive until the interstitial is over. A loss passes null here, as that
    // player has already died.
    if (victoryPlayer) {
        victoryPlayer->KillPlayer(/*fromVictory=*/true);
        victoryPlayer->Die({});
    }
    EventBus::FireCoreMatchFinished(_lastCompletedPercent);
    EventBus::FirePostGameFinishedAllModes(GameMode::Default);
    AdjustLevelTracker::TrackGamesFinishedEvent();
}

void GameplayController::TerminateGameWithoutProgress() {
    if (const Handle<Player> player = MainPlayer()) {
        RecordResult(player->ZonePercent());
        TrackResult(/*win=*/false);
        // Must come before LeaveMatch, whose kill would otherwise reach OnLocalPlayerLost and
        // finish the match as a normal loss.
        UnsubscribeLocalPlayerListeners(*player);
        player->DiscardGameplayCurrencies();
    }
    if (const auto milestones = ServiceController::TryGet<GameplayMilestonesController>()) {
        milestones->DiscardCurrentMatchPrizes();
    }
    ClearMatchEffects();
    LeaveMatch();
    EventBus::FireGameFinishedAllModes(GameMode::Default);
}

void GameplayController::GiveUp() {
    const Handle<Player> player = MainPlayer();
    // A player who died already is on the death's own way: its offer, or the level end.
    if (!player || player->IsDead()) {
        return;
    }
    _isGivenUp = true;
    // Good for one match end: FinishGameInternal reads and clears it. The listeners stay
    // subscribed, so the kill below leads there by the usual death path.
    SkipPostGameInterstitial = true;
    player->KillPlayer(/*fromVictory=*/false);
}

void GameplayController::TerminateAutoRun() {
    // The listeners stay, so the player's death finishes the match.
    LeaveMatch();
}

// Callers choose what the kill means: with the listeners removed it just clears the player away,
// with them in place it sets off the normal finish.
void GameplayController::LeaveMatch() {
    ReleaseControls();
    SetIsInGame(false);
    KillMainPlayer();
    SetMinimapEnabled(false);
}

void GameplayController::ReleaseControls() {
    SetJoystickEnabled(false);
    // Until this is cleared, Play ignores new requests.
    _isPlayRequested = false;
    ServiceController::Get<LightController>()->SetLight(LightIds::Home);
}

} // namespace Corvel
