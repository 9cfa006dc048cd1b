#pragma once

#include "engine/object/Event.h"

namespace Corvel {

/// The moments that move the first week on: the app has started, and an offline match has.
class FirstWeekEventBus {
public:
    static Event<> AppLaunched;
    static Event<> GameLaunched;

    static void FireAppLaunched();
    static void FireGameLaunched();
    static void ResetAllEvents();
};

} // namespace Corvel
