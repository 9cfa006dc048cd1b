/*
 * Runs GLib's default main context until nothing is ready, never blocking.
 */
#include "engine/platform/desktop/DesktopEvents.h"

#include <glib.h>

namespace Corvel {

void DesktopEvents::Pump() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

} // namespace Corvel
