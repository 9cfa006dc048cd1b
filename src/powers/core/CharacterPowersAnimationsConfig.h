#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the animations of powers.
struct CharacterPowersAnimationsConfig : GatedFeatureConfig {
    // TODO(powers/core): the fields and their defaults
};

} // namespace Corvel
