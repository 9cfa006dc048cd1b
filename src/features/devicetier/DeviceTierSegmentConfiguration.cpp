/*
 * Turns a device's ordered segment ids into a tier through the mapping table.
 */
#include "features/devicetier/DeviceTierSegmentConfiguration.h"

#include <algorithm>

namespace Corvel {

std::optional<DeviceTier> DeviceTierSegmentConfiguration::TryResolve(std::span<const std::string> segmentIds) const {
    for (const std::string& id : segmentIds) {
        // Rows of Unknown tier are passed over, so an id mapped to Low and later to Unknown still
        // gives Low.
        const auto found = std::find_if(SegmentMappings.rbegin(), SegmentMappings.rend(), [&](const auto& mapping) {
            return mapping.SegmentId == id && mapping.Tier != DeviceTier::Unknown;
        });
        if (!id.empty() && found != SegmentMappings.rend()) {
            return found->Tier;
        }
    }
    return std::nullopt;
}

} // namespace Corvel
