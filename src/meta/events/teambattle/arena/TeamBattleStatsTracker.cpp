/*
 * Listens to the local player and reports mission progress. The zone manager's spawn event leads
 * to Follow, which subscribes to four events of that player; a despawn, a new spawn or Dispose
 * leads to Forget, which undoes it. Other players are ignored. Without a mission controller the
 * handlers do nothing.
 */
#include "meta/events/teambattle/arena/TeamBattleStatsTracker.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/match/player/IPlayer.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/missions/MissionProgressController.h"

namespace Corvel {

void TeamBattleStatsTracker::OnServiceInitialize() {
    const Handle<TeamBattleZoneManager>& zones = _zoneManager.TryGet();
    if (!zones) {
        VandorLogger::LogError("TeamBattleZoneManager is not registered at service init; stats tracking disabled.",
                               LogCategory::Missions, this);
        return;
    }
    zones->PlayerSpawn.Subscribe(this, &TeamBattleStatsTracker::OnPlayerSpawn);
    zones->PlayerDespawn.Subscribe(this, &TeamBattleStatsTracker::OnPlayerDespawn);
}

void TeamBattleStatsTracker::Dispose() {
    Forget();
    if (const Handle<TeamBattleZoneManager>& zones = _zoneManager.TryGet()) {
        zones->PlayerSpawn.Unsubscribe(this, &TeamBattleStatsTracker::OnPlayerSpawn);
        zones->PlayerDespawn.Unsubscribe(this, &TeamBattleStatsTracker::OnPlayerDespawn);
    }
}

void TeamBattleStatsTracker::OnPlayerSpawn(const Handle<IPlayer>& player) {
    if (player && player->IsLocalPlayer()) {
        // Drops the last player before taking the new one, so a spawn with no despawn before it
        // leaves no second set of subscriptions.
        Forget();
        Follow(player);
    }
}

void TeamBattleStatsTracker::OnPlayerDespawn(const Handle<IPlayer>& player) {
    if (player && player->IsLocalPlayer()) {
        Forget();
    }
}

void TeamBattleStatsTracker::Follow(const Handle<IPlayer>& player) {
    _localPlayer = player;
    player->EnteredZone.Subscribe(this, &TeamBattleStatsTracker::OnPlayerEnteredZone);
    player->ExitedZone.Subscribe(this, &TeamBattleStatsTracker::OnPlayerExitedZone);
    player->StateUpdated.Subscribe(this, &TeamBattleStatsTracker::OnPlayerStateUpdated);
    player->LoopClosed.Subscribe(this, &TeamBattleStatsTracker::OnLoopClosed);
}

void TeamBattleStatsTracker::Forget() {
    // The exchange empties _localPlayer at once, so a second call finds nothing to undo. The
    // events here must match those in Follow.
    if (const Handle<IPlayer> player = std::exchange(_localPlayer, nullptr)) {
        player->EnteredZone.Unsubscribe(this, &TeamBattleStatsTracker::OnPlayerEnteredZone);
        player->ExitedZone.Unsubscribe(this, &TeamBattleStatsTracker::OnPlayerExitedZone);
        player->StateUpdated.Unsubscribe(this, &TeamBattleStatsTracker::OnPlayerStateUpdated);
        player->LoopClosed.Unsubscribe(this, &TeamBattleStatsTracker::OnLoopClosed);
    }
}

void TeamBattleStatsTracker::OnPlayerEnteredZone(const Handle<IPlayer>& /*player*/, ZoneInfo zoneInfo) {
    if (zoneInfo == ZoneInfo::Enemy && _missionProgressController.TryGet()) {
        _missionProgressController->CancelClearScopeDelayed();
    }
}

void TeamBattleStatsTracker::OnPlayerExitedZone(const Handle<IPlayer>& /*player*/, ZoneInfo zoneInfo) {
    if (zoneInfo == ZoneInfo::Enemy && _missionProgressController.TryGet()) {
        // The scope is cleared only after two frames, and OnPlayerEnteredZone cancels that, so
        // crossing straight from one enemy zone into another keeps the progress.
        _missionProgressController->ClearScopeDelayed(MissionScopes::OpponentZone, OpponentZoneGraceFrames);
    }
}

void TeamBattleStatsTracker::OnPlayerStateUpdated(const Handle<IPlayer>& player, float deltaTime) {
    if (player->IsInOwnZone() || !_missionProgressController.TryGet()) {
        return;
    }
    // Time in an enemy zone counts for both metrics: half a second there adds 0.5 to each, while
    // neutral ground adds it to the first alone.
    _missionProgressController->RegisterProgress(MissionMetrics::OutsidePlayerZone, deltaTime);
    if (player->IsInEnemyZone()) {
        _missionProgressController->RegisterProgress(MissionMetrics::InsideOpponentZone, deltaTime);
    }
}

void TeamBattleStatsTracker::OnLoopClosed(const Handle<IPlayer>& /*player*/) {
    if (_missionProgressController.TryGet()) {
        // Progress goes in before the Loop scope is cleared, so the loop is counted while its
        // scope still stands.
        _missionProgressController->RegisterProgress(MissionMetrics::Loops, 1);
        _missionProgressController->ClearScope(MissionScopes::Loop);
    }
}

} // namespace Corvel
