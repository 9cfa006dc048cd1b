#pragma once

#include "online/simulation/bots/AIContextUser.h"

namespace Corvel::Simulation {

/// The leaf that grows a team's ground: it builds a few loops around the bot's zone, prices each by the land that it
/// gains against the danger and the detour that it costs, and makes the best one the bot's goals.
struct SetPathTargetsToExpandTeamZone {
    Fixed MinExpandDistance = 4;
    Fixed MaxExpandDistance = 9;
    Fixed SideJitter = 5;
    Fixed ArenaMargin = 1;
    /// Reach for each unit of distance to the most pressing threat, when cautious.
    Fixed CautiousExpandScale = 0.5_fx;

    NodeStatus operator()(AIContextUser& bot) const;
};

} // namespace Corvel::Simulation
