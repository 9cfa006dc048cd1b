#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of a new player's currencies.
struct StartingCurrenciesConfig : SwitchedFeatureConfig {
    // TODO(economy): the fields and their defaults
};

} // namespace Corvel
