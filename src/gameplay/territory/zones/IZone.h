#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class MeshRenderer;

/// What scanners and the zones registry see of any zone.
class IZone {
public:
    virtual ~IZone() = default;

    virtual int OwnerID() const = 0;
    /// The zone has ended. Its object may live on, waiting in the pool.
    virtual bool IsDestroyed() const = 0;
    virtual bool IsOwnedBy(int ownerId) const = 0;
    virtual bool IsPointInside(Vector2 point) const = 0;
    virtual const Handle<MeshRenderer>& ZoneRenderer() const = 0;
};

} // namespace Corvel
