#pragma once

namespace Corvel {

/// The desktop's session services (the notification service, the network monitor) answer through GLib's main
/// context, which the window's loop runs here.
class DesktopEvents {
public:
    /// Delivers what came since the last call, without waiting. Main thread only.
    static void Pump();
};

} // namespace Corvel
