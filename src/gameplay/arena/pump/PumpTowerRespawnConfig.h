#pragma once

#include "features/FeatureConfig.h"

#include <cstdint>

namespace Corvel {

enum class PumpTowerRespawnVariant : uint8_t { None = 0, Jumping = 1, Swallowed = 2 };

/// Whether, and how, a pump tower's user is seen to jump in and out of it.
struct PumpTowerRespawnConfig : GatedFeatureConfig {
    PumpTowerRespawnVariant Variant = PumpTowerRespawnVariant::None;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Variant)
};

} // namespace Corvel
