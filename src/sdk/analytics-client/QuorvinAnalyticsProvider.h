#pragma once

#include "sdk/analytics-client/ZotEvent.h"
#include "sdk/tracking/EventProperties.h"

namespace Corvel::Sdk {

struct AnalyticsEvents;

/// Turns the analytics manager's events into those of the publisher's service. Its keys are that service's vocabulary.
class QuorvinAnalyticsProvider {
public:
    static void Subscribe();

    static void Track(ZotEventName name, EventProperties data = {}, EventProperties context = {});
    static void Track(ZotEvent event);

private:
    static void SubscribeToAds(AnalyticsEvents& events);
};

} // namespace Corvel::Sdk
