#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Decides which hits kill, and takes the dead and the departed out of the arena. Verified frames only.
class PlayerKillSystem final : public System {
public:
    void OnTrailHit(Frame& frame, Entity headPlayer, Entity trailPlayer, FixedVector2 hit, int edge) override;
    void OnAddedZoneHit(Frame& frame, Entity zone, Entity capturer, Entity player) override;
    void OnSelfKillPlayer(Frame& frame, Entity player) override;
    void OnPlayerRemoved(Frame& frame, PlayerSlot slot) override;
};

/// Counts each player's kills.
class KillCounterSystem final : public System {
public:
    void OnPlayerDeath(Frame& frame, Entity player, Entity killer) override;
};

/// Counts each player's deaths, self kills included.
class DeathCounterSystem final : public System {
public:
    void OnPlayerDeath(Frame& frame, Entity player, Entity killer) override;
};

} // namespace Corvel::Simulation
