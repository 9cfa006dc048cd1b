#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the game's own collision world.
struct CustomCollisionConfig : GatedFeatureConfig {};

} // namespace Corvel
