#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of steering by a single touch.
struct SingleTouchConfig : GatedFeatureConfig {
    SingleTouchConfig() { IsEnabled = true; }
};

} // namespace Corvel
