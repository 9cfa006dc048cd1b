#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of escaping from a pump tower.
struct EscapePumpTowerConfig : GatedFeatureConfig {};

} // namespace Corvel
