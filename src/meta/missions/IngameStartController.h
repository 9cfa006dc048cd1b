#pragma once

namespace Corvel {

/// Starts a new player in a match instead of on the home screen.
class IngameStartController {
public:
    static bool FirstGameFinished();
    static bool IsEnabled();
    static bool WaitForInput();
};

} // namespace Corvel
