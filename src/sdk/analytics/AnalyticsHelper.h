#pragma once

#include "sdk/tracking/AnalyticsStorageHelper.h"

namespace Corvel {

/// The counters that analytics keeps.
// TODO(sdk/analytics): the first launch and the match duration
class AnalyticsHelper {
public:
    static int GetGameCount() { return Sdk::AnalyticsStorageHelper::GetGameCount(); }
    static void IncreaseGameCount() { Sdk::AnalyticsStorageHelper::IncrementGameCount(); }
    static void DecreaseGameCount() { Sdk::AnalyticsStorageHelper::DecreaseGameCount(); }

    static int GetSessionCount();
    // These change the stored count, which the next session goes on from.
    static void IncreaseSessionCount();
    static void DecreaseSessionCount();
};

} // namespace Corvel
