/*
 * Binds the team arena's zone lookup to its own manager and scanner services, and judges ownership
 * by team instead of by zone.
 */
#include "meta/events/teambattle/arena/zones/TeamBattleZoneScanner.h"

#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"

namespace Corvel {

const ZonesManager* TeamBattleZoneScanner::TryGetZonesManager() const {
    return _zonesManager.TryGet().Get();
}

const GenericZoneScanner* TeamBattleZoneStatusHandler::TryGetZoneScanner() const {
    return _zoneScanner.TryGet().Get();
}

ZoneStatus TeamBattleZoneStatusHandler::StatusIn(const ZoneBase& zone) const {
    const auto* entered = dynamic_cast<const TeamBattleZone*>(&zone);
    const auto* own = dynamic_cast<const TeamBattleZone*>(OwnerZone().Get());
    // A zone that is no `TeamBattleZone`, or a player without an owner zone, yields `InEnemyZone`.
    return entered && own && entered->GetTeam() == own->GetTeam() ? ZoneStatus::InOwnZone : ZoneStatus::InEnemyZone;
}

} // namespace Corvel
