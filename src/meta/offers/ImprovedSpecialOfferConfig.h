#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the improved special offer.
struct ImprovedSpecialOfferConfig : GatedFeatureConfig {
    // TODO(meta/offers/special): the fields and their defaults
};

} // namespace Corvel
