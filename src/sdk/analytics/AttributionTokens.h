#pragma once

#include <optional>
#include <string>

namespace Corvel {

/// The names under which the attribution service knows the game's milestones: assets/config/attribution.json.
class AttributionTokens {
public:
    static std::optional<std::string> Find(const std::string& milestone);
    /// Sends nothing for one that has no token.
    static void SendMilestone(const std::string& milestone);
};

} // namespace Corvel
