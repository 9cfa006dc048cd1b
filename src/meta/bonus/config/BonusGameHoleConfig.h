#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// Turns the player into a hole for the bonus round, into which the prizes drop.
struct BonusGameHoleConfig : GatedFeatureConfig {};

} // namespace Corvel
