#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

/// The remote configuration of a new player's currencies.
struct StartingCurrenciesConfig : SwitchedFeatureConfig, IEconomyFeature {
    StartingCurrenciesConfig() { IsEnabled = true; }

    FixedArray<std::string> TapIds;
    CORVEL_DERIVED_FIELDS(SwitchedFeatureConfig, TapIds)

    std::vector<std::string> DebugTapIds() const override { return TapIds; }
};

} // namespace Corvel
