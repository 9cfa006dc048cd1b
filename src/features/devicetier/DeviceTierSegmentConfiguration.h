#pragma once

#include "engine/data/Fields.h"
#include "features/devicetier/DeviceTier.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Corvel {

struct DeviceTierSegmentMapping {
    /// A label for designers.
    std::string Name;
    std::string SegmentId;
    DeviceTier Tier = DeviceTier::Unknown;
    CORVEL_FIELDS(Name, SegmentId, Tier)
};

/// The table from the remote configuration's segments to tiers.
struct DeviceTierSegmentConfiguration {
    std::vector<DeviceTierSegmentMapping> SegmentMappings;
    CORVEL_FIELDS(SegmentMappings)

    /// The first of the device's segments that is mapped decides; of two mappings for it, the later one.
    std::optional<DeviceTier> TryResolve(std::span<const std::string> segmentIds) const;
};

} // namespace Corvel
