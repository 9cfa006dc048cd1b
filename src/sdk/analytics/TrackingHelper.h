#pragma once

#include <string_view>

namespace Corvel {

enum class FunnelNames { ftue_funnel };

/// Builds the game's analytics events.
// TODO(sdk/analytics): send the step once for each device, and every other event
class TrackingHelper {
public:
    static void TrackFunnel(FunnelNames, std::string_view /*stepName*/, int /*stepPosition*/) {}
};

} // namespace Corvel
