#pragma once

#include "engine/behaviour/TreeTask.h"
#include "gameplay/bots/profiles/BotProfileModel.h"

#include <string_view>

namespace Corvel::BotTrees {

/// A new instance of the tree, for one bot. An unknown name is logged, and gives "Defense_First".
TreeTaskPtr GetTreeForName(std::string_view treeName, const BotProfileModel& profile);

} // namespace Corvel::BotTrees
