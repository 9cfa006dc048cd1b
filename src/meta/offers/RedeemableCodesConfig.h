#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of promotion codes.
struct RedeemableCodesConfig : GatedFeatureConfig {
    // TODO(meta/offers): the fields and their defaults
};

} // namespace Corvel
