/*
 * Chooses between the two zone handlers by the owner's runtime type and hands the new one to the
 * caller. A TeamBattlePlayer gets the team battle handler, and any other owner the default one.
 */
#include "powers/zone/PowerZoneHandler.h"

#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "powers/zone/DefaultPowerZoneHandler.h"
#include "powers/zone/TeamBattlePowerZoneHandler.h"

namespace Corvel {

Ref<PowerZoneHandler> PowerZoneHandlerFactory::GetNewHandler(IPlayer& owner,
                                                             PowerZoneHandler::ZoneCallback onPlayerEnteredZone,
                                                             PowerZoneHandler::ZoneCallback onPlayerExitedZone,
                                                             const PowerZoneMaterial* zoneMaterial,
                                                             const std::function<Ref<ZoneShapeVFX>(Node&)>& zoneVfx) {
    // Only one branch runs, so both may move the callbacks. In this one the material and the
    // effect template go unused.
    if (dynamic_cast<TeamBattlePlayer*>(&owner)) {
        // The team battle dresses no zone for a power.
        return MakeRef<TeamBattlePowerZoneHandler>(std::move(onPlayerEnteredZone), std::move(onPlayerExitedZone));
    }
    return MakeRef<DefaultPowerZoneHandler>(owner, std::move(onPlayerEnteredZone), std::move(onPlayerExitedZone),
                                            zoneMaterial, zoneVfx);
}

} // namespace Corvel
