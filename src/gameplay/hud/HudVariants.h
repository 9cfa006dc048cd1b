#pragma once

#include "features/VariantCohortSelector.h"

#include <string_view>
#include <vector>

namespace Corvel {

/// The templates of the widgets whose look goes by cohort, and who gets which.
namespace HudVariants {

void RegisterTemplates();

/// `kind` is one of these.
inline constexpr std::string_view Kills = "Kills";
inline constexpr std::string_view Coins = "Coins";
std::vector<VariantCohortEntry> CounterCohorts(std::string_view kind);
std::vector<VariantCohortEntry> LeaderboardCohorts();

} // namespace HudVariants

} // namespace Corvel
