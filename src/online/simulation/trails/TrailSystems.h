#pragma once

#include "online/simulation/System.h"
#include "online/simulation/trails/BaseCircleCollisionSystem.h"

namespace Corvel::Simulation {

/// Extends each trail that is being drawn to where its player now is.
class TrailBuildSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Finds the players who touch another player's trail.
class TrailCollisionSystem final : public BaseCircleCollisionSystem {
private:
    CollisionQuery SetupCollisionQuery(const Frame& frame, Entity player) const override;
    void ProcessCollision(Frame& frame, const CircleEdgeOverlap& overlap, int edgeIndex) const override;
};

/// Finds the players who run into their own trail, forgiving a brief touch along the wall.
class TrailSelfCollisionSystem final : public System {
public:
    void Update(Frame& frame) override;

private:
    std::optional<CircleEdgeOverlap> FindOwnTrailHit(const Frame& frame, Entity player);

    std::vector<CircleEdgeOverlap> _overlaps;
};

} // namespace Corvel::Simulation
