#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// The remote configuration of the sessions and the event files.
struct AnalyticsConfig {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Analytics.AnalyticsConfig";

    int waitIntervalSeconds = 5;
    int maxNumberOfEventsPerFile = 50;
    /// Names joined by "|"; empty for all.
    std::string enabledEvents;
    int sessionIdRenewalIntervalInSeconds = 300;
    int eventLifeTimeInDays = 7;
    int fileIntervalInSeconds = 300;

    CORVEL_FIELDS(waitIntervalSeconds, maxNumberOfEventsPerFile, enabledEvents, sessionIdRenewalIntervalInSeconds,
                  eventLifeTimeInDays, fileIntervalInSeconds)
};

} // namespace Corvel::Sdk
