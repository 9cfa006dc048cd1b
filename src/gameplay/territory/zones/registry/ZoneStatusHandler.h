#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"

namespace Corvel {

class GameplayZoneScanner;
class GenericZoneScanner;
class ZoneBase;

enum class ZoneStatus { InOwnZone = 0, InEnemyZone = 1, OutOfZone = 2 };

/// Keeps track of the zone that one player stands in.
class GenericZoneStatusHandler {
public:
    virtual ~GenericZoneStatusHandler() = default;

    Event<Handle<ZoneBase>> ZoneEnter;
    /// On a move straight into another zone, the status is already that of the new one.
    Event<Handle<ZoneBase>> ZoneExit;

    void Init(Handle<ZoneBase> ownerZone) { _ownerZone = std::move(ownerZone); }
    const Handle<ZoneBase>& OwnerZone() const { return _ownerZone; }
    const Handle<ZoneBase>& CurrentZone() const { return _currentZone; }
    ZoneStatus GetZoneStatus() const { return _zoneStatus; }

    void UpdateStatus(Vector2 position);
    /// Moves into that zone, or with none out of every zone.
    void UpdateZone(Handle<ZoneBase> newZone);
    bool IsNearOwnZone(Vector2 position, const Handle<ZoneBase>& ownZone) const;

protected:
    virtual const GenericZoneScanner* TryGetZoneScanner() const = 0;
    virtual ZoneStatus StatusIn(const ZoneBase& zone) const = 0;

private:
    Handle<ZoneBase> _ownerZone;
    Handle<ZoneBase> _currentZone;
    ZoneStatus _zoneStatus = ZoneStatus::OutOfZone;
};

/// The handler of the offline match, where every other zone is an enemy's.
class GameplayZoneStatusHandler final : public GenericZoneStatusHandler {
private:
    const GenericZoneScanner* TryGetZoneScanner() const override;
    ZoneStatus StatusIn(const ZoneBase& zone) const override;

    CachedService<GameplayZoneScanner> _zoneScanner;
};

} // namespace Corvel
