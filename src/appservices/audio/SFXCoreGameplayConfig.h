#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Switches a match from the older set of sounds to the core set, which is tuned as it plays.
struct SFXCoreGameplayConfig : SwitchedFeatureConfig {};

} // namespace Corvel
