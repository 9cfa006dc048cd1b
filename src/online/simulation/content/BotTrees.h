#pragma once

#include "online/simulation/bots/AIContextUser.h"

namespace Corvel::Simulation::BotTrees {

// The values of BehaviourAgent::Tree.
inline constexpr std::uint8_t FreeForAll = 0;
inline constexpr std::uint8_t TeamBattle = 1;

const BotTree& Get(std::uint8_t tree);

} // namespace Corvel::Simulation::BotTrees
