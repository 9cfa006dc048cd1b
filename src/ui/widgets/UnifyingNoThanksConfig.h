#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the delay before declining an offer.
struct UnifyingNoThanksConfig : GatedFeatureConfig {
    // TODO(ui/widgets): the fields and their defaults
};

} // namespace Corvel
