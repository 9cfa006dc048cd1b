#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace Corvel {

/// The freedesktop notification service on the user's session bus, through libnotify. Without a session bus, or
/// with nobody serving notifications on it, it is unavailable and shows nothing. Clicks arrive through
/// `DesktopEvents::Pump`. Main thread only.
class DesktopNotifications {
public:
    struct Notice {
        /// A notice shown again under the same id replaces the earlier one.
        int Id = 0;
        std::string Title;
        std::string Text;
    };

    /// The game's own process turns the service on; test equipment, which has none, never posts to a real desktop.
    static void Enable();
    static bool IsAvailable();
    /// `onClicked` runs on the main thread when the player clicks the notice.
    static void Show(const Notice& notice, std::function<void()> onClicked);
    /// Takes every notice of this game off the screen.
    static void CloseAll();

    /// Shows one notice and waits, running the desktop's events, until the player clicks it (true), closes it or the
    /// time is up (false). For a process that does nothing else.
    static bool ShowAndWait(const Notice& notice, std::chrono::seconds patience);

    /// The icon that a notice carries: the installed theme's, or the build's own picture.
    static std::string IconName();
};

} // namespace Corvel
