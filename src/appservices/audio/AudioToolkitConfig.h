#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Whether a new player starts with sound and with music.
struct AudioToolkitConfig : GatedFeatureConfig {
    AudioToolkitConfig() { IsEnabled = true; }

    bool SoundsEnabledByDefault = true;
    bool MusicEnabledByDefault = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, SoundsEnabledByDefault, MusicEnabledByDefault)
};

} // namespace Corvel
