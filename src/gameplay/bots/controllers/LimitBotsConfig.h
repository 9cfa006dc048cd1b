#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the limit on how many bots play.
struct LimitBotsConfig : GatedFeatureConfig {
    // TODO(gameplay/bots/controllers): the fields and their defaults
};

} // namespace Corvel
