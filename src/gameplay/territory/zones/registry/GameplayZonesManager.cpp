/*
 * Adds to the zone registry what the offline match needs: typed copies of the list, point lookup
 * through the collision controller, and cutting one zone out of the others. Cutting works on such
 * a copy, because zones may be destroyed on the way.
 */
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"

#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/zones/Zone.h"

#include <algorithm>

namespace Corvel {

std::vector<Handle<Zone>> GameplayZonesManager::Zones() const {
    std::vector<Handle<Zone>> zones;
    zones.reserve(GetZones().size());
    for (const Handle<ZoneBase>& zone : GetZones()) {
        if (zone) {
            zones.push_back(zone.As<Zone>());
        }
    }
    return zones;
}

Handle<ZoneBase> GameplayZonesManager::GetZoneFromPoint(Vector2 point) const {
    const auto* collision = CustomCollisionController::GetInstance();
    if (!collision) {
        return ZonesManager::GetZoneFromPoint(point);
    }
    const auto hit = collision->OverlapPoint(point);
    // The hit names only an owner, which the registry turns into a zone; an owner without a
    // registered zone gives none.
    return hit ? GetZoneForPlayer(hit->OwnerId) : nullptr;
}

void GameplayZonesManager::CutZones(Zone& cuttingZone, bool isCustomCutterZone, PointSpan customCutterZone) {
    std::vector<Handle<Zone>> zones = Zones();
    std::ranges::reverse(zones);
    // Most zones whose boxes meet the cutter's lie apart from it, and clipping them would leave them as they are.
    const bool cutsByOutline = !isCustomCutterZone || customCutterZone.empty();
    for (const Handle<Zone>& zone : zones) {
        // Checked anew for each zone, since an earlier cut in this loop may have destroyed it.
        // Zones without a player and the cutter's own are passed over.
        if (zone && !zone->IsDestroyed() && zone->OwnerPlayer() && zone->OwnerID() != cuttingZone.OwnerID() &&
            zone->IsIntersecting(cuttingZone) && (!cutsByOutline || zone->Touches(cuttingZone))) {
            zone->TryCutIfIntersectZoneExists(cuttingZone, customCutterZone, isCustomCutterZone);
        }
    }
}

} // namespace Corvel
