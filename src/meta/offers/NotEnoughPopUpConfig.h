#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the popup for missing currency.
struct NotEnoughPopUpConfig : GatedFeatureConfig {
    NotEnoughPopUpConfig() { IsEnabled = true; }

    /// Off, a revive that cannot be paid goes straight to the store.
    bool IncludeInstantIAP = true;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, IncludeInstantIAP)
};

} // namespace Corvel
