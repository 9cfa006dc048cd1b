#include "powers/zone/PowerZoneHandler.h"

#include "powers/zone/DefaultPowerZoneHandler.h"

namespace Corvel {

Ref<PowerZoneHandler> PowerZoneHandlerFactory::GetNewHandler(IPlayer& owner,
                                                             PowerZoneHandler::ZoneCallback onPlayerEnteredZone,
                                                             PowerZoneHandler::ZoneCallback onPlayerExitedZone,
                                                             const PowerZoneMaterial* zoneMaterial,
                                                             const std::function<Ref<ZoneShapeVFX>(Node&)>& zoneVfx) {
    // Only offline players carry powers: a team battle has no player of its own kind to give them to yet.
    return MakeRef<DefaultPowerZoneHandler>(owner, std::move(onPlayerEnteredZone), std::move(onPlayerExitedZone),
                                            zoneMaterial, zoneVfx);
}

} // namespace Corvel
