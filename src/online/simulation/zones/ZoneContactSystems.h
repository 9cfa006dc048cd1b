#pragma once

#include "online/simulation/System.h"
#include "online/simulation/trails/BaseCircleCollisionSystem.h"

namespace Corvel::Simulation {

/// Keeps the previous frame's zone contacts before this frame's are found.
class ZonePreCollisionSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Finds the zone outlines that each player touches.
class ZoneCollisionSystem final : public BaseCircleCollisionSystem {
private:
    CollisionQuery SetupCollisionQuery(const Frame& frame, Entity player) const override;
    void ProcessCollision(Frame& frame, const CircleEdgeOverlap& overlap, int edgeIndex) const override;
};

/// Works out from the contacts which zones each player has left and entered, exits first.
class ZonePostCollisionSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Starts a trail on leaving home and closes it on coming back, and records the foreign zones that it crosses.
class PlayerZoneInteractionSystem final : public System {
public:
    void OnPlayerEnterZone(Frame& frame, Entity player, Entity zone) override;
    void OnPlayerExitZone(Frame& frame, Entity player, Entity zone, int exitIndex) override;
};

/// Catches the players who are out of a zone without having crossed its outline, because it moved or they were fast.
class DetectPlayerLeftZoneSystem final : public System {
public:
    void Update(Frame& frame) override;
    void OnZoneDecreased(Frame& frame, Entity zone) override;
};

} // namespace Corvel::Simulation
