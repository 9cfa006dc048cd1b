#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the characters' powers.
struct CharacterPowersConfig : GatedFeatureConfig {
    // TODO(powers/core): the fields and their defaults
    bool GetIsEnabledValue() const override { return true; }
};

} // namespace Corvel
