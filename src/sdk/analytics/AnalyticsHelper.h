#pragma once

#include "sdk/tracking/AnalyticsStorageHelper.h"

namespace Corvel {

/// The counters that analytics keeps.
// TODO(sdk/analytics): the sessions, the first launch and the match duration
class AnalyticsHelper {
public:
    static int GetGameCount() { return Sdk::AnalyticsStorageHelper::GetGameCount(); }
};

} // namespace Corvel
