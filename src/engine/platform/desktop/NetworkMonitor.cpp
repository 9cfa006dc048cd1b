#include "engine/platform/desktop/NetworkMonitor.h"

#include <gio/gio.h>

namespace Corvel {

bool NetworkMonitor::IsNetworkAvailable() {
    // The default monitor lives as long as the process, and watches from its first use on.
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return monitor == nullptr || g_network_monitor_get_network_available(monitor);
}

} // namespace Corvel
