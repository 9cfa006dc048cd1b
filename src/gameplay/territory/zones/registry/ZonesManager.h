#pragma once

#include "core/services/IService.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class ZoneBase;
class ZoneMeshBuildScheduler;

/// The live zones of a match, one for each owner, in the order of their registration.
class ZonesManager : public Object, public IService, public IDisposable {
public:
    void OnServiceInitialize() override;
    void Dispose() override;

    /// Copy it before a loop in which a zone may die.
    const std::vector<Handle<ZoneBase>>& GetZones() const { return _zones; }
    /// This very zone.
    bool IsRegistered(const Handle<ZoneBase>& zone) const;
    /// Any zone of its owner.
    bool ContainsZone(const ZoneBase& zone) const;
    void RegisterZone(ZoneBase& zone);
    void DeregisterZone(ZoneBase& zone);

    bool IsPointInside(Vector2 point) const { return static_cast<bool>(GetZoneFromPoint(point)); }
    /// `.As<Zone>()` gives the offline zone.
    virtual Handle<ZoneBase> GetZoneFromPoint(Vector2 point) const;
    Handle<ZoneBase> GetZoneForPlayer(int ownerId) const;

private:
    std::vector<Handle<ZoneBase>> _zones;
    Handle<ZoneMeshBuildScheduler> _meshBuildScheduler;
};

} // namespace Corvel
