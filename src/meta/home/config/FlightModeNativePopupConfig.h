#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the system's connection popups.
struct FlightModeNativePopupConfig : GatedFeatureConfig {
    // TODO(meta/home): the fields and their defaults
};

} // namespace Corvel
