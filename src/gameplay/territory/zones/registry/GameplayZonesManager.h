#pragma once

#include "engine/math/Polygon.h"
#include "gameplay/territory/zones/registry/ZonesManager.h"

namespace Corvel {

class Zone;

/// The zones of the offline match.
class GameplayZonesManager final : public ZonesManager {
public:
    /// A copy of the list, which stays whole while zones die.
    std::vector<Handle<Zone>> Zones() const;

    Handle<ZoneBase> GetZoneFromPoint(Vector2 point) const override;

    /// Cuts the zone's area, or else the custom shape, out of all the others that its box meets.
    void CutZones(Zone& cuttingZone, bool isCustomCutterZone = false, PointSpan customCutterZone = {});
};

} // namespace Corvel
