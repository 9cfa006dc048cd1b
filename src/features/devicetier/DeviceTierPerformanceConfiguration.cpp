/*
 * Looks up the performance profile for a platform and tier, and writes the whole list out as JSON
 * text.
 */
#include "features/devicetier/DeviceTierPerformanceConfiguration.h"

#include "engine/data/JsonSerializer.h"

namespace Corvel {

std::optional<DeviceTierPerformanceSettings>
DeviceTierPerformanceConfiguration::TryGetSettings(DeviceTierPlatform platform, DeviceTier tier) const {
    // Two passes keep the platform's own profile ahead of an Any profile listed earlier; within a
    // pass the first match wins.
    for (const DeviceTierPlatform wanted : {platform, DeviceTierPlatform::Any}) {
        for (const DeviceTierPerformanceProfile& profile : Settings) {
            if (profile.Platform == wanted && profile.Tier == tier) {
                return profile.Settings;
            }
        }
    }
    return std::nullopt;
}

std::string DeviceTierPerformanceConfiguration::ToJson() const {
    return JsonSerializer::Serialize(*this, {.Indented = true, .EnumsAsNames = true});
}

} // namespace Corvel
