#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the re-skinned match interface.
struct GameplayReskinConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
