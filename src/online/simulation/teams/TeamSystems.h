#pragma once

#include "online/simulation/System.h"

namespace Corvel::Simulation {

/// Gives each player its team: the one of its seat, or without team rules one of its own.
class TeamBattlePlayerInitSystem final : public System {
public:
    void OnInit(Frame& frame) override;
    void Update(Frame& frame) override;
    void OnPlayerAdded(Frame& frame, PlayerSlot slot) override;
};

/// Keeps each player's current zone on that player's team.
class TeamZoneTagSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Sums each team's territory whenever a zone changes.
class TeamScoringSystem final : public System {
public:
    void Update(Frame& frame) override;
};

/// Ends the match when a team holds enough of the arena, and announces the winner however it ends.
class TeamWinConditionSystem final : public System {
public:
    void Update(Frame& frame) override;
    void OnMatchFinished(Frame& frame) override;
};

} // namespace Corvel::Simulation
