#pragma once

namespace Corvel {

/// The chores that a phone's system interface asks of a game. A desktop window has neither.
class SystemUi {
public:
    /// Hides the status and navigation bars, which an on-screen keyboard brings back.
    static void HideBars() {}
    /// Loads the system's web view before an advertisement needs it.
    static void WarmUpWebView() {}
};

} // namespace Corvel
