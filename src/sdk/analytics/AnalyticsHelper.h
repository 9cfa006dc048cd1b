#pragma once

namespace Corvel {

/// The counters that analytics keeps.
// TODO(sdk/analytics): count the games played
class AnalyticsHelper {
public:
    static int GetGameCount() { return 0; }
};

} // namespace Corvel
