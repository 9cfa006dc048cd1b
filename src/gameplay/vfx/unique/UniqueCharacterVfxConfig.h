#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the characters' own effects.
struct UniqueCharacterVfxConfig : GatedFeatureConfig {};

} // namespace Corvel
