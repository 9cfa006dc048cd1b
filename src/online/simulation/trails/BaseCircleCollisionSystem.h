#pragma once

#include "online/simulation/System.h"
#include "online/simulation/paths/PathsGrid.h"

namespace Corvel::Simulation {

struct CollisionQuery {
    const PathsGrid& Grid;
    Fixed Radius;
    OwnerFilter Owners;
};

/// Finds the paths that a circle around each active player touches, and reports the first contact with each.
class BaseCircleCollisionSystem : public System {
public:
    void Update(Frame& frame) final;

private:
    virtual CollisionQuery SetupCollisionQuery(const Frame& frame, Entity player) const = 0;
    /// The circle's owner is the player; the index is that of the touched edge's start in its path.
    virtual void ProcessCollision(Frame& frame, const CircleEdgeOverlap& overlap, int edgeIndex) const = 0;

    // No signal leads back into Update, so these are safe across one.
    std::vector<CircleEdgeOverlap> _overlaps;
    std::vector<Entity> _touchedOwners;
};

} // namespace Corvel::Simulation
