#pragma once

#include "sdk/tracking/AnalyticsStorageHelper.h"

namespace Corvel {

/// The counters that analytics keeps.
class AnalyticsHelper {
public:
    static int GetGameCount() { return Sdk::AnalyticsStorageHelper::GetGameCount(); }
    static void IncreaseGameCount() { Sdk::AnalyticsStorageHelper::IncrementGameCount(); }
    static void DecreaseGameCount() { Sdk::AnalyticsStorageHelper::DecreaseGameCount(); }

    static int GetSessionCount();
    // These change the stored count, which the next session goes on from.
    static void IncreaseSessionCount();
    static void DecreaseSessionCount();

    static std::optional<DateTime> GetFirstAppLaunchDate() {
        return Sdk::AnalyticsStorageHelper::GetFirstAppLaunchDate();
    }
    /// Of the offline match; 0 without one.
    static float GetMatchDurationInSeconds();
};

} // namespace Corvel
