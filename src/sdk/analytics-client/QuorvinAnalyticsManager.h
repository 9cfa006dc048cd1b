#pragma once

#include "sdk/analytics-client/EventContext.h"
#include "sdk/analytics-client/ZotEvent.h"
#include "sdk/tracking/AnalyticsConfig.h"

namespace Corvel::Sdk {

/// The client of the publisher's analytics service. It gives each event its context and its session, and hands it to
/// the tracker; until `Init` they wait in order.
class QuorvinAnalyticsManager {
public:
    /// Only the first call counts.
    static void Init(const AnalyticsConfig& config);
    static void TrackEvent(ZotEvent event);

    static GlobalContext& GetGlobalContext();
    static EventSpecificContext& GetEventSpecificContext();
};

} // namespace Corvel::Sdk
