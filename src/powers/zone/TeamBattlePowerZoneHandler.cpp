/*
 * Connects a power's callbacks to the zone events of the enemies listed by TeamBattleZoneManager.
 * Activation goes through that list and calls Watch or StopWatching for each living handle, and
 * the event methods turn a ZoneInfo into the callbacks' own-zone flag. Destruction only
 * disconnects and sends no exit reports.
 */
#include "powers/zone/TeamBattlePowerZoneHandler.h"

#include "core/services/ServiceController.h"
#include "gameplay/match/player/IPlayer.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

namespace Corvel {

void TeamBattlePowerZoneHandler::OnPowerActivated(bool isActive) {
    if (const auto teams = ServiceController::TryGet<TeamBattleZoneManager>()) {
        // Loops over a copy, because Watch and StopWatching run the power's callbacks, which may
        // change the manager's list.
        for (const Handle<TeamBattlePlayer>& enemy : std::vector(teams->Enemies())) {
            if (!enemy) {
                continue;
            }
            if (isActive) {
                Watch(enemy);
            } else {
                StopWatching(enemy);
            }
        }
    }
    _subscribed = isActive;
}

void TeamBattlePowerZoneHandler::OnPowerDestroyed() {
    const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
    // After a normal end of the power _subscribed is already false, so there is nothing left to
    // disconnect.
    if (!_subscribed || !teams) {
        return;
    }
    // No copy is needed here, since Unwatch runs none of the power's callbacks.
    for (const Handle<TeamBattlePlayer>& enemy : teams->Enemies()) {
        if (enemy) {
            Unwatch(*enemy);
        }
    }
}

void TeamBattlePowerZoneHandler::Watch(const Handle<TeamBattlePlayer>& enemy) {
    // Subscribes before reporting, so a zone change caused by the callback itself is already
    // heard.
    enemy->EnteredZone.Subscribe(this, &TeamBattlePowerZoneHandler::OnEnteredZone);
    enemy->ExitedZone.Subscribe(this, &TeamBattlePowerZoneHandler::OnExitedZone);
    if (enemy->IsInEnemyZone() && _onPlayerEnteredZone) {
        _onPlayerEnteredZone(enemy, /*ownZone=*/false);
    }
}

void TeamBattlePowerZoneHandler::StopWatching(const Handle<TeamBattlePlayer>& enemy) {
    // Disconnects first, so the exit reported below is the last one this enemy causes.
    Unwatch(*enemy);
    if (enemy->IsInEnemyZone() && _onPlayerExitedZone) {
        _onPlayerExitedZone(enemy, /*ownZone=*/false);
    }
}

void TeamBattlePowerZoneHandler::Unwatch(TeamBattlePlayer& enemy) {
    enemy.EnteredZone.Unsubscribe(this, &TeamBattlePowerZoneHandler::OnEnteredZone);
    enemy.ExitedZone.Unsubscribe(this, &TeamBattlePowerZoneHandler::OnExitedZone);
}

void TeamBattlePowerZoneHandler::OnEnteredZone(const Handle<IPlayer>& player, ZoneInfo info) {
    if (_onPlayerEnteredZone) {
        // Any value other than Enemy counts as own ground, which a power such as DamageZonePower
        // ignores.
        _onPlayerEnteredZone(player, /*ownZone=*/info != ZoneInfo::Enemy);
    }
}

void TeamBattlePowerZoneHandler::OnExitedZone(const Handle<IPlayer>& player, ZoneInfo info) {
    if (_onPlayerExitedZone) {
        _onPlayerExitedZone(player, /*ownZone=*/info != ZoneInfo::Enemy);
    }
}

} // namespace Corvel
