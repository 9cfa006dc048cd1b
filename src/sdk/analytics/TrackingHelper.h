#pragma once

#include "sdk/tracking/EventProperties.h"

#include <string_view>

namespace Corvel {

enum class Currency;
enum class Placement;

using TrackingParameters = Sdk::EventProperties;

enum class FunnelNames { ftue_funnel };

/// Builds the game's analytics events.
// TODO(sdk/analytics): send the step once for each device, and every other event
class TrackingHelper {
public:
    static void TrackFunnel(FunnelNames, std::string_view /*stepName*/, int /*stepPosition*/) {}
    static void TrackTransaction(Currency, float /*amount*/, Placement, std::string_view /*placementId*/,
                                 bool /*isIAP*/) {}
};

} // namespace Corvel
