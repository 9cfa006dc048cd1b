/*
 * Finds the zone that holds a point, testing the player's own zone first, then the one they were
 * last in, and only then the rest through ScanOtherZones. The base class walks the whole registry;
 * the offline scanner asks the registry's point lookup if there is a collision controller, and
 * otherwise walks it behind a cheap box test.
 */
#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/math/Vector.h"

namespace Corvel {

class GameplayZonesManager;
class ZoneBase;
class ZonesManager;

/// Finds the zone under a player, trying the likely ones first.
class GenericZoneScanner : public Object, public IService {
public:
    // IsNearZone probes eight points around the position, not the position itself. The diagonals
    // are not normalised: (1, 1) gives an offset of (0.2, 0.2), about 0.28 away.
    static constexpr float NearZoneMargin = 0.2f;

    void OnServiceInitialize() override {}

    Handle<ZoneBase> ScanForZone(Vector2 position, const Handle<ZoneBase>& currentZone,
                                 const Handle<ZoneBase>& ownZone) const;
    virtual Handle<ZoneBase> ScanOtherZones(Vector2 position, const Handle<ZoneBase>& currentZone,
                                            const Handle<ZoneBase>& ownZone) const;
    static bool IsNearZone(Vector2 position, const ZoneBase& zone);

protected:
    // May return null, and the scan of other zones then finds nothing.
    virtual const ZonesManager* TryGetZonesManager() const = 0;
};

/// The scanner of the offline match.
class GameplayZoneScanner final : public GenericZoneScanner {
public:
    Handle<ZoneBase> ScanOtherZones(Vector2 position, const Handle<ZoneBase>& currentZone,
                                    const Handle<ZoneBase>& ownZone) const override;

private:
    const ZonesManager* TryGetZonesManager() const override;

    CachedService<GameplayZonesManager> _zonesManager;
};

} // namespace Corvel
