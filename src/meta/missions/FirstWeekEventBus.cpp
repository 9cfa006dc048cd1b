/*
 * Holds the two static signals that move the first week on; each is raised only while it has
 * subscribers, and a reset clears both.
 */
#include "meta/missions/FirstWeekEventBus.h"

namespace Corvel {

Event<> FirstWeekEventBus::AppLaunched;
Event<> FirstWeekEventBus::GameLaunched;

void FirstWeekEventBus::FireAppLaunched() {
    if (AppLaunched.HasSubscribers()) {
        AppLaunched.Raise();
    }
}

void FirstWeekEventBus::FireGameLaunched() {
    if (GameLaunched.HasSubscribers()) {
        GameLaunched.Raise();
    }
}

void FirstWeekEventBus::ResetAllEvents() {
    AppLaunched.Clear();
    GameLaunched.Clear();
}

} // namespace Corvel
