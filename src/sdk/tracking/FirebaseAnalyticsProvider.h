#pragma once

#include "sdk/tracking/EventProperties.h"

#include <deque>
#include <string>

namespace Corvel::Sdk {

struct PlatformAnalyticsEvent {
    std::string Name;
    EventProperties Parameters;
};

/// Turns a few of the analytics manager's events into those of the platform's analytics. A desktop has no such service,
/// so the latest are only kept in memory, and only while the player consents.
class FirebaseAnalyticsProvider {
public:
    /// Events wait, in order, for the first `Initialize`.
    static void Subscribe();
    static void Initialize(bool analyticsConsent);

    static const std::deque<PlatformAnalyticsEvent>& Recorded();
};

} // namespace Corvel::Sdk
