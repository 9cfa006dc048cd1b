#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Switches the music from the local list of tracks to the remote one.
struct RemoteMusicConfig : GatedFeatureConfig {};

} // namespace Corvel
