/*
 * Lists the factories of the three team battle services: the zones manager first, then the zone
 * scanner, then the stats tracker.
 */
#include "app/installers/TeamBattleServicesInstaller.h"

#include "meta/events/teambattle/arena/TeamBattleStatsTracker.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZoneScanner.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"

namespace Corvel {

std::vector<ServicesInstaller::Factory> TeamBattleServicesInstaller::GetServices() const {
    // Nothing is constructed here.
    return {Create<TeamBattleZonesManager>, Create<TeamBattleZoneScanner>, Create<TeamBattleStatsTracker>};
}

} // namespace Corvel
