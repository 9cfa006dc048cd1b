#pragma once

#include "meta/bonus/prizes/BonusGamePrize.h"

#include <vector>

namespace Corvel {

/// The prize kinds that the game ships, with their templates, as the two prize tables find them.
namespace BonusGamePrizeCatalogue {

/// One for each fixed slot of the older configuration.
std::vector<BonusGamePrizeDefinition> ControlSpawnees();
/// Every coin, gem and chest kind, by the ids that the remote pickups use.
std::vector<BonusGamePrizeDefinition> CurrencyDefinitions();
std::vector<BonusGamePrizeDefinition> ClockDefinitions();
std::vector<BonusGamePowerupDefinition> PowerupDefinitions();

} // namespace BonusGamePrizeCatalogue

} // namespace Corvel
