/*
 * Ties a pump tower into the team arena. From waking to destruction it listens for loops that the
 * local player closes, and an unused tower inside the team's zone then despawns. On its
 * destruction it reports to the pump manager, which times the replacement. Pump and splash both
 * take their colour from the player who uses the tower.
 */
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpItem.h"

#include "core/signals/EventBus.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpManager.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"

namespace Corvel {
void TeamBattleColorPumpItem::OnWake() {
    GenericColorPumpItem::OnWake();
    EventBus::LocalPlayerLoopClosed.Subscribe(this, &TeamBattleColorPumpItem::OnLocalLoopClosed);
}

void TeamBattleColorPumpItem::OnDestroy() {
    EventBus::LocalPlayerLoopClosed.UnsubscribeAll(this);
    // The manager can go before its towers, so the handle and the disposed state are both tested
    // before the call.
    const Handle<TeamBattleColorPumpManager>& manager = _manager.TryGet();
    if (manager && !manager->IsDisposed()) {
        manager->OnBuildingDestroy(*this);
    }
    GenericColorPumpItem::OnDestroy();
}

void TeamBattleColorPumpItem::ReleaseInstance() {
    DisposeNodeOf(this);
}

// A team player's zone colour is its team's.
Color TeamBattleColorPumpItem::GetPumpColor(const PlayerBase& player) const {
    return player.GetZoneColor();
}

Color TeamBattleColorPumpItem::GetSplashColor(const PlayerBase& player) const {
    return player.GetZoneColor();
}

void TeamBattleColorPumpItem::FollowingPumpHook(PlayerBase& player, float radius) {
    GenericColorPumpItem::FollowingPumpHook(player, radius);
    // The base hook has run by now for whoever uses the tower; the particles are extra, for the
    // local player alone and only while the configuration allows them.
    if (FeatureManager::Configuration().GameplayVfx.Config().IsPaintParticlesEnabled && player.IsLocalPlayer()) {
        player.PlayPumpTowerParticles(radius);
    }
}

void TeamBattleColorPumpItem::OnLocalLoopClosed(float /*gain*/) {
    const auto zones = ServiceController::TryGet<TeamBattleZoneManager>();
    const Handle<TeamBattlePlayer> local = zones ? zones->GetPlayer() : nullptr;
    const Handle<ZoneBase> zone = local ? local->OwnZone() : nullptr;
    // A tower in use stays even inside the loop. If the zone manager, the player or the zone is
    // missing, the chain above ends in a null zone and nothing despawns.
    if (!IsUsed() && zone && zone->IsPointInside(Owner().Position2D())) {
        AnimatedDespawn();
    }
}

} // namespace Corvel
