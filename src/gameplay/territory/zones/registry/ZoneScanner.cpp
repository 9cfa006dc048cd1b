#include "gameplay/territory/zones/registry/ZoneScanner.h"

#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr Vector2 NearZoneDirections[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool Holds(const Handle<ZoneBase>& zone, Vector2 position) {
    return zone && !zone->IsDestroyed() && zone->IsPointInside(position);
}

bool HaveSameOwner(const Handle<ZoneBase>& a, const Handle<ZoneBase>& b) {
    return a && b && a->OwnerID() == b->OwnerID();
}

/// The first zone of another owner than those two that holds the point. `mayHold` is a cheaper test that a zone
/// which holds it passes: it comes first, since nearly every zone fails it, and no test here changes anything.
template <class MayHold>
Handle<ZoneBase> FindOtherZone(const ZonesManager& registry, Vector2 position, const Handle<ZoneBase>& currentZone,
                               const Handle<ZoneBase>& ownZone, MayHold mayHold) {
    for (const Handle<ZoneBase>& zone : registry.GetZones()) {
        if (zone && mayHold(*zone) && !HaveSameOwner(zone, ownZone) && !HaveSameOwner(zone, currentZone) &&
            Holds(zone, position)) {
            return zone;
        }
    }
    return nullptr;
}

} // namespace

Handle<ZoneBase> GenericZoneScanner::ScanForZone(Vector2 position, const Handle<ZoneBase>& currentZone,
                                                 const Handle<ZoneBase>& ownZone) const {
    if (Holds(ownZone, position)) {
        return ownZone;
    }
    return Holds(currentZone, position) ? currentZone : ScanOtherZones(position, currentZone, ownZone);
}

Handle<ZoneBase> GenericZoneScanner::ScanOtherZones(Vector2 position, const Handle<ZoneBase>& currentZone,
                                                    const Handle<ZoneBase>& ownZone) const {
    const ZonesManager* registry = TryGetZonesManager();
    if (!registry) {
        return nullptr;
    }
    return FindOtherZone(*registry, position, currentZone, ownZone, [](const ZoneBase&) { return true; });
}

bool GenericZoneScanner::IsNearZone(Vector2 position, const ZoneBase& zone) {
    return std::ranges::any_of(NearZoneDirections, [&](Vector2 direction) {
        return zone.IsPointInside(position + direction * NearZoneMargin);
    });
}

Handle<ZoneBase> GameplayZoneScanner::ScanOtherZones(Vector2 position, const Handle<ZoneBase>& currentZone,
                                                     const Handle<ZoneBase>& ownZone) const {
    const ZonesManager* registry = TryGetZonesManager();
    if (!registry) {
        return nullptr;
    }
    if (!CustomCollisionController::GetInstance()) {
        // Each zone here is an offline one, which then answers from its own box and outline.
        return FindOtherZone(*registry, position, currentZone, ownZone,
                             [position](const ZoneBase& zone) { return zone.BoxMayContain(position); });
    }
    const Handle<ZoneBase> zone = registry->GetZoneFromPoint(position);
    return zone && !zone->IsDestroyed() ? zone : nullptr;
}

const ZonesManager* GameplayZoneScanner::TryGetZonesManager() const {
    return _zonesManager.TryGet().Get();
}

} // namespace Corvel
