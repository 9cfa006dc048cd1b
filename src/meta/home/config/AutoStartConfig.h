#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of starting the next match unasked.
struct AutoStartConfig : GatedFeatureConfig {
    /// In seconds.
    float AutoStartTimer = 5.f;
    /// While the next game is offered, only a tap near its label leaves for the menu.
    bool DisableTouchAnywhere = false;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, AutoStartTimer, DisableTouchAnywhere)
};

} // namespace Corvel
