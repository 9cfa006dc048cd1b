#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// What the configurations of the online modes share.
struct GameModeConfig : GatedFeatureConfig {
    // TODO(online/party): the fields and their defaults
};

} // namespace Corvel
