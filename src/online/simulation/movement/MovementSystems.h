#pragma once

#include "online/simulation/System.h"
#include "online/simulation/model/PlayerComponents.h"

namespace Corvel::Simulation {

/// Gives each player this frame's direction code: its bot's, or its human's.
class PlayerInputFillSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Turns each moving player towards its input.
class PlayerMovementSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Marks the moving players that touch the wall.
class IsAtEdgeSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Advances each moving player along its direction.
class MoveSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Pushes overlapping players apart.
class PlayerCollisionResolveSystem final : public System {
public:
    void Update(Frame& frame) override;

private:
    std::vector<Transform2D*> _bodies;
};

/// Keeps every player inside the arena, whatever its shape.
class PlayerCircularArenaSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Speeds a killer up, and sets its victim back to the starting speed.
class SpeedIncreaseOnKillSystem final : public System {
public:
    void OnPlayerDeath(Frame& frame, Entity player, Entity killer) override;
};

} // namespace Corvel::Simulation
