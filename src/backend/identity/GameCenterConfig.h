#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the platform's games service.
struct GameCenterConfig : GatedFeatureConfig {
    // TODO(backend/identity): the fields and their defaults
};

} // namespace Corvel
