#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the improved special offer popup: each item of the bundle on a row of its own, with
/// what the bundle saves against the shop's packs.
struct ImprovedSpecialOfferConfig : GatedFeatureConfig {
    /// The percent shown as the bundle's saving.
    int ValuePercent = 300;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, ValuePercent)
};

} // namespace Corvel
