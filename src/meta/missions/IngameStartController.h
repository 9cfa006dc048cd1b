#pragma once

namespace Corvel {

/// Starts a new player in a match instead of on the home screen.
// TODO(meta/missions): everything but what the match calls
class IngameStartController {
public:
    static bool IsEnabled() { return false; }
    static bool WaitForInput() { return false; }
};

} // namespace Corvel
