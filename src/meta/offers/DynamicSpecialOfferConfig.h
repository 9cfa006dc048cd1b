#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the generated special offer.
struct DynamicSpecialOfferConfig : GatedFeatureConfig {
    // TODO(meta/offers/special): the fields and their defaults
};

} // namespace Corvel
