#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the popup for missing currency.
struct NotEnoughPopUpConfig : GatedFeatureConfig {
    // TODO(meta/offers): the fields and their defaults
};

} // namespace Corvel
