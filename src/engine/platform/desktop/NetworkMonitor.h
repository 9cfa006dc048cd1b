#pragma once

namespace Corvel {

/// The desktop's view of the network, from GLib's network monitor, which follows NetworkManager where it runs and the
/// kernel's routes elsewhere. It learns of changes while `DesktopEvents::Pump` runs. Main thread only.
class NetworkMonitor {
public:
    /// Whether the machine has a route to the internet, or to anything beyond itself.
    static bool IsNetworkAvailable();
};

} // namespace Corvel
