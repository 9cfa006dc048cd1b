#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the bots' profiles.
struct BotProfileConfig : FeatureConfig {
    // TODO(gameplay/bots/profiles): the fields and their defaults
};

} // namespace Corvel
