#pragma once

#include <optional>
#include <string>

namespace Corvel::Sdk::Qel {

/// Tells the ad network about the game and the ads that were seen: at the start, and whenever an ad is asked for or
/// loaded. Without consent nothing is collected or stored, and only a version is sent.
class QelPublisherSignals {
public:
    /// Only the first call counts.
    static void Initialize(bool consent);
    static std::optional<std::string> GetLastCollectedSignals();
};

} // namespace Corvel::Sdk::Qel
