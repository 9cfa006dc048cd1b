#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the music.
struct RemoteMusicConfig : GatedFeatureConfig {
    // TODO(appservices/audio): the fields and their defaults
};

} // namespace Corvel
