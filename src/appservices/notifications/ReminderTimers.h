#pragma once

#include "appservices/notifications/NotificationPlatform.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace Corvel {

/// Reminders that fall due while the game is closed, left to the user's systemd: each one is a timer and a service in
/// the user's unit folder, which start the game's executable to show the reminder at its time. Where no user systemd
/// runs, there are none, and reminders wait for the next start of the game.
class ReminderTimers {
public:
    /// The option with which the executable shows one reminder and waits for its click: ID TITLE TEXT follow it.
    static constexpr std::string_view ShowOption = "--show-reminder";

    /// The game's own process turns them on; test equipment never touches the user's systemd.
    static void Enable();
    static bool IsAvailable();
    /// Where the units are written: `$XDG_CONFIG_HOME/systemd/user`.
    static std::filesystem::path Folder();

    /// Writes and starts the timer of one reminder, replacing one of the same id, in the background.
    static void Schedule(const ScheduledNotification& reminder, std::chrono::system_clock::time_point fireTime);
    /// Stops and removes every timer of the game's, in the background.
    static void RemoveAll();

    struct Units {
        std::string Name;
        std::string Timer;
        std::string Service;
    };
    /// The two unit files of a reminder, for a game whose executable is `program`.
    static Units Describe(const ScheduledNotification& reminder, std::chrono::system_clock::time_point fireTime,
                          const std::filesystem::path& program);
};

} // namespace Corvel
