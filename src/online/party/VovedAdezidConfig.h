#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of party mode.
struct VovedAdezidConfig : GatedFeatureConfig {
    // TODO(online/party): the fields and their defaults
};

} // namespace Corvel
