#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the characters' materials for menus and for matches.
struct ReplaceCharacterMaterialConfig : GatedFeatureConfig {
    ReplaceCharacterMaterialConfig() { IsEnabled = true; }
};

} // namespace Corvel
