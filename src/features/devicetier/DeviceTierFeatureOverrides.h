#pragma once

#include "engine/data/Fields.h"
#include "engine/data/Json.h"
#include "features/devicetier/DeviceTier.h"

#include <string>
#include <vector>

namespace Corvel {

/// A patch to one feature's record, on one tier.
struct DeviceTierFeatureOverrideEntry {
    DeviceTierPlatform Platform = DeviceTierPlatform::Any;
    DeviceTier Tier = DeviceTier::Unknown;
    /// The exact name of a slot.
    std::string Feature;
    Json Patch;
    CORVEL_FIELDS(Platform, Tier, Feature, Patch)
};

/// A feature-override document: patches, applied in order.
struct DeviceTierFeatureOverridePayload {
    std::vector<DeviceTierFeatureOverrideEntry> Overrides;
    CORVEL_FIELDS(Overrides)
};

/// The built-in document, used when the remote one is absent or fails.
struct DeviceTierFeatureOverrideConfiguration {
    std::string FeatureOverridesJson;
};

} // namespace Corvel
