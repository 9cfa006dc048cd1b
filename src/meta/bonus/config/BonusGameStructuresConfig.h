#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the bonus round's structures.
struct BonusGameStructuresConfig : GatedFeatureConfig {
    // TODO(meta/bonus): the fields and their defaults
};

} // namespace Corvel
