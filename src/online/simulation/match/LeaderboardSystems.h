#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Creates the empty leaderboard.
class InitializeLeaderboardSystem final : public System {
public:
    void OnInit(Frame& frame) override;
};

/// Ranks the players by area and kills whenever a zone changes, and announces a new leader.
class UpdateLeaderboardSystem final : public System {
public:
    void Update(Frame& frame) override;
};

} // namespace Corvel::Simulation
