#pragma once

namespace Corvel {

/// The moments that the first week's missions listen for.
// TODO(meta/missions): everything but what the match calls
class FirstWeekEventBus {
public:
    static void FireGameLaunched() {}
};

} // namespace Corvel
