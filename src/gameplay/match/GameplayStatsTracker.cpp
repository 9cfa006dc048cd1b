/*
 * Turns what happens to the local player into mission progress, achievement values, the best score
 * and the progress bar. Spawns and despawns from the zone manager decide which player is followed;
 * that player's own events then drive the handlers, while stolen paint and killed opponents arrive
 * over the event bus. The first-paint flag and the last kill count hold the baseline for the
 * current player and restart with each local spawn. The receiving services are optional, and
 * progress for a missing one is dropped.
 */
#include "gameplay/match/GameplayStatsTracker.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/home/statistics/StatisticsController.h"
#include "meta/missions/MissionProgressController.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "skins/achievements/AchievementManager.h"
#include "ui/progress/LevelProgressController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {

namespace {

// Smaller percentages are raised to this for the bar, the score and the start zone, so a living
// player does not show zero.
constexpr float LeastPercent = 1.f;
constexpr float WholePercent = 100.f;
constexpr int ScorePerPercent = 100;
constexpr float ProgressBarSeconds = 0.2f;
/// Time to step from one enemy's zone into another's.
constexpr int OpponentZoneGraceFrames = 2;

void SetAchievement(AchievementKeys key, int value) {
    if (const auto achievements = ServiceController::TryGet<AchievementManager>()) {
        achievements->SetPersistentData(key, value);
    }
}

void RecordBestScore(const Player& player) {
    if (const auto statistics = ServiceController::TryGet<StatisticsController>()) {
        statistics->SetBestScore(GameplayStatsTracker::RecordedBestScore(player));
    }
}

void ShowProgress(const Player& player) {
    const auto progress = ServiceController::TryGet<LevelProgressController>();
    if (!progress) {
        return;
    }
    const float shown = std::max(GameplayStatsTracker::RecordedBestScore(player), LeastPercent);
    // The bar moves in whole percents, while the exact value goes along as the last argument: 12.7
    // fills 0.12 of the bar and passes 12.7.
    progress->View().SetValue(std::floor(shown) / WholePercent, ProgressBarSeconds, Ease::OutQuad, shown);
}

} // namespace

// The local player's percentage goes through the early progress session first, so the recorded
// best agrees with what the bar shows; other players' is taken as it is.
float GameplayStatsTracker::RecordedBestScore(const Player& player) {
    const float percent = player.ZonePercent();
    return player.IsLocalPlayer() ? EarlyProgressInterpolationSession::ShownPercent(percent) : percent;
}

void GameplayStatsTracker::OnServiceInitialize() {
    const auto zoneManager = ServiceController::TryGet<ZoneManager>();
    if (!zoneManager) {
        VandorLogger::LogError("ZoneManager is not registered at service init; stats tracking disabled.",
                               LogCategory::Missions);
        // Leaves before the event bus subscriptions too, so without a zone manager none of the
        // handlers run.
        return;
    }
    zoneManager->PlayerSpawn.Subscribe(this, &GameplayStatsTracker::OnPlayerSpawn);
    zoneManager->PlayerDespawn.Subscribe(this, &GameplayStatsTracker::OnPlayerDespawn);
    EventBus::PaintStolen.Subscribe(this, &GameplayStatsTracker::OnPaintStolen);
    EventBus::OpponentKilled.Subscribe(this, &GameplayStatsTracker::OnOpponentKilled);
}

void GameplayStatsTracker::OnPlayerSpawn(const Handle<Player>& player) {
    if (!player->IsLocalPlayer()) {
        return;
    }
    // Detaches from the previous local player, if there is one, before following the new one. This
    // also keeps a player that spawns again from being subscribed twice, which would count its
    // progress double.
    OnPlayerDespawn(_localPlayer);
    _localPlayer = player;
    _hasRegisteredFirstPaint = false;
    _lastKillCount = 0;

    player->EnteredZone.Subscribe(this, &GameplayStatsTracker::OnEnteredZone);
    player->ExitedZone.Subscribe(this, &GameplayStatsTracker::OnExitedZone);
    player->StateUpdated.Subscribe(this, &GameplayStatsTracker::OnStateUpdated);
    player->PercentUpdated.Subscribe(this, &GameplayStatsTracker::OnPercentUpdated);
    player->KillsUpdated.Subscribe(this, &GameplayStatsTracker::OnKillsUpdated);
    player->Dying.Subscribe(this, &GameplayStatsTracker::OnDying);
    player->LoopClosed.Subscribe(this, &GameplayStatsTracker::OnLoopClosed);
}

void GameplayStatsTracker::OnPlayerDespawn(const Handle<Player>& player) {
    if (!player || player != _localPlayer) {
        return;
    }
    player->EnteredZone.UnsubscribeAll(this);
    player->ExitedZone.UnsubscribeAll(this);
    player->StateUpdated.UnsubscribeAll(this);
    player->PercentUpdated.UnsubscribeAll(this);
    player->KillsUpdated.UnsubscribeAll(this);
    player->Dying.UnsubscribeAll(this);
    player->LoopClosed.UnsubscribeAll(this);
    // Has to come last: OnPlayerSpawn passes _localPlayer itself by reference, so the argument is
    // empty from here on.
    _localPlayer.Reset();
}

void GameplayStatsTracker::OnEnteredZone(const Handle<IPlayer>&, ZoneInfo zoneInfo) {
    if (zoneInfo == ZoneInfo::Enemy) {
        if (const auto& missions = _missions.TryGet()) {
            // Entering another enemy zone within the grace frames cancels the clearing that
            // OnExitedZone scheduled, and the progress made in opponents' zones carries on.
            missions->CancelClearScopeDelayed();
        }
    } else if (_localPlayer && _localPlayer->ZoneExitTime() > 0.f) {
        // An exit time of zero or less means that there is no exit to measure from. Leaving at 40
        // and entering at 46.6 stores 7 seconds.
        SetAchievement(AchievementKeys::SecondsOutsideZone,
                       Math::RoundToInt(Time::Now() - _localPlayer->ZoneExitTime()));
    }
}

void GameplayStatsTracker::OnExitedZone(const Handle<IPlayer>&, ZoneInfo zoneInfo) {
    if (zoneInfo == ZoneInfo::Enemy && _missions.TryGet()) {
        _missions->ClearScopeDelayed(MissionScopes::OpponentZone, OpponentZoneGraceFrames);
    }
}

void GameplayStatsTracker::OnStateUpdated(const Handle<IPlayer>& player, float deltaTime) {
    // Time in the player's own zone or during a pause does not count; a missing game manager is
    // taken as not paused.
    if (player->IsInOwnZone() || !_missions.TryGet() || (_gameManager.TryGet() && _gameManager->IsPaused())) {
        return;
    }
    _missions->RegisterProgress(MissionMetrics::OutsidePlayerZone, deltaTime);
    // Time in an enemy zone counts for both metrics, as it is also time outside the player's own.
    if (player->IsInEnemyZone()) {
        _missions->RegisterProgress(MissionMetrics::InsideOpponentZone, deltaTime);
    }
}

void GameplayStatsTracker::OnPercentUpdated(const Handle<IPlayer>&, float, float roundedDiff, bool firstZoneUpdate) {
    RegisterPaint(roundedDiff);
    if (!_localPlayer) {
        return;
    }
    ShowProgress(*_localPlayer);
    RecordBestScore(*_localPlayer);
    // The start zone is shown and recorded, but earns no score achievement.
    if (firstZoneUpdate) {
        return;
    }
    // The percentage is floored before it is multiplied, so scores move in steps of 100: 12.7
    // percent gives 1200, and 0.4 is raised to 1 and gives 100.
    const int score = Math::FloorToInt(std::max(_localPlayer->ZonePercent(), LeastPercent)) * ScorePerPercent;
    SetAchievement(AchievementKeys::GameScore, score);
    // Stops being updated at the first kill.
    if (_localPlayer->KillCount() < 1) {
        SetAchievement(AchievementKeys::PacificScore, score);
    }
}

void GameplayStatsTracker::RegisterPaint(float roundedDiff) {
    // The flag is used up even when there is no mission service, so a later gain is not mistaken
    // for the start zone.
    const bool isStartZone = !std::exchange(_hasRegisteredFirstPaint, true);
    if (!_missions.TryGet()) {
        return;
    }
    // The start zone counts as at least 1 percent, and in the two named scopes only. After that
    // just gains count: a change of 2 is registered, one of -2 is not.
    if (isStartZone) {
        _missions->RegisterProgress(MissionMetrics::PaintCollect, std::max(roundedDiff, LeastPercent),
                                    {MissionScopes::Default, MissionScopes::Game});
    } else if (roundedDiff > 0.f) {
        _missions->RegisterProgress(MissionMetrics::PaintCollect, roundedDiff);
    }
}

void GameplayStatsTracker::OnKillsUpdated(const Handle<Player>& player) {
    const int kills = player->KillCount();
    SetAchievement(AchievementKeys::Kill, kills);
    if (const auto& missions = _missions.TryGet()) {
        // Missions take the increase, not the total: going from 3 to 5 registers 2. A count that
        // falls registers 0 and becomes the new baseline.
        missions->RegisterProgress(MissionMetrics::Kills, std::max(kills - _lastKillCount, 0));
    }
    if (kills > 0) {
        SetAchievement(AchievementKeys::Multikill, player->SerialKillCount());
    }
    _lastKillCount = kills;
}

void GameplayStatsTracker::OnDying(const Handle<Player>& player, const Handle<Player>& killer) {
    // A death without a killer records no score here.
    if (killer) {
        RecordBestScore(*player);
    }
}

void GameplayStatsTracker::OnLoopClosed(const Handle<IPlayer>&) {
    if (const auto& missions = _missions.TryGet()) {
        // The closed loop is registered before the scope that covers a single loop is emptied for
        // the next one.
        missions->RegisterProgress(MissionMetrics::Loops, 1);
        missions->ClearScope(MissionScopes::Loop);
    }
}

void GameplayStatsTracker::OnPaintStolen(const Handle<CharacterModel>&, float amount) {
    // Stolen paint counts only once weekly missions are enabled and reached.
    if (_missions.TryGet() && WeeklyMissionsController::IsEnabledAndFtaReached()) {
        _missions->RegisterProgress(MissionMetrics::PaintSteal, amount);
    }
}

void GameplayStatsTracker::OnOpponentKilled(const Handle<CharacterModel>&, bool wasKing) {
    // Ordinary kills are counted in OnKillsUpdated; this handler adds only what a king is worth on
    // top.
    if (!wasKing) {
        return;
    }
    if (const auto achievements = ServiceController::TryGet<AchievementManager>()) {
        achievements->SetTemporaryData(AchievementKeys::Kingslayer, 1);
    }
    if (const auto& missions = _missions.TryGet()) {
        missions->RegisterProgress(MissionMetrics::KillKing, 1);
    }
}

} // namespace Corvel
