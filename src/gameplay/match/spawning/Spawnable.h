#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Vector.h"

#include <string>

namespace Corvel {

/// An item that the spawn manager puts on the playground.
class Spawnable : public VandorBehaviour {
public:
    int typeID = 0;
    /// The item calls it when it is collected, and then releases itself.
    std::function<void(const Handle<Spawnable>&)> onCollected;

    // From the spawnee that it was placed for.
    std::string type;
    bool repositionIfInZone = false;
    bool respawnable = false;
    /// Placed beside another item, and so never replaced.
    bool ComboSibling = false;

    /// Otherwise it waits until it is off the screen.
    virtual bool DespawnsImmediatelyWhenInLocalZone() const { return false; }
    virtual void DoCollect() {}
    virtual void OnSpawn(Vector3 /*position*/) {}
    virtual void OnDespawn() {}
    virtual void AnimatedDespawn() { DisposeNodeOf(this); }
    /// A pooled kind goes back to its pool.
    virtual void ReleaseInstance() { DisposeNodeOf(this); }
};

} // namespace Corvel
