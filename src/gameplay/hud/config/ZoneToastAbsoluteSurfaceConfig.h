#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of zone toasts that show the absolute area.
struct ZoneToastAbsoluteSurfaceConfig : GatedFeatureConfig {
    // TODO(gameplay/hud): the fields and their defaults
};

} // namespace Corvel
