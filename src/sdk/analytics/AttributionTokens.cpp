/*
 * Looks up a milestone's token in a JSON asset and, if there is one, sends it as a custom event to
 * Adjust alone.
 */
#include "sdk/analytics/AttributionTokens.h"

#include "engine/data/JsonSerializer.h"
#include "sdk/QuorvinTallix.h"

#include <map>

namespace Corvel {

std::optional<std::string> AttributionTokens::Find(const std::string& milestone) {
    // Loaded on the first call and kept, so later changes to the asset need a restart.
    static const auto tokens = JsonSerializer::LoadAsset<std::map<std::string, std::string>>("config/attribution.json");
    const auto found = tokens.find(milestone);
    // An empty token counts as none, so a milestone can be listed without being sent.
    return found == tokens.end() || found->second.empty() ? std::nullopt : std::optional(found->second);
}

void AttributionTokens::SendMilestone(const std::string& milestone) {
    if (const auto token = Find(milestone)) {
        Sdk::QuorvinTallix::TrackCustomEventWithContext(*token, {{"name", milestone}}, {},
                                                        {Sdk::AnalyticsProvider::Adjust});
    }
}

} // namespace Corvel
