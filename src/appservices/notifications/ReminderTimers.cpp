/*
 * Turns a reminder into a pair of systemd user units and has systemctl start or remove them.
 * Schedule builds the texts at once and leaves files and commands to the background. RemoveAll
 * keeps no list: it finds the units by the file name prefix that Describe gave them, so both must
 * compute the same prefix. Until Enable is called, both do nothing.
 */
#include "appservices/notifications/ReminderTimers.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Threads.h"
#include "engine/data/NameHash.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cstdlib>
#include <vector>

namespace Corvel {
namespace {

constexpr std::string_view UnitPrefixBase = "corvel-reminder-";

bool& IsEnabled() {
    static bool isEnabled = false;
    return isEnabled;
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The units of this save's game alone: another save, a test's among them, has timers of its own.
std::string UnitPrefix() {
    // Eight hex digits, padded: a hash of 0x12ab gives "corvel-reminder-000012ab-", and the
    // reminder's id follows. The same data directory must hash alike in later runs, or RemoveAll
    // would miss the units of earlier ones.
    return fmt::format("{}{:08x}-", UnitPrefixBase, HashName(Paths::DataDirectory().string()) & 0xffffffffu);
}

std::filesystem::path Program() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

/// One argument of a unit's command line: quoted, with its backslashes, quotes and line breaks escaped, and its
/// percent signs doubled so that systemd expands nothing in it.
std::string Quoted(std::string_view text) {
    // For example, 50% "off" becomes "50%% \"off\"", which stays one argument despite its space.
    std::string quoted = "\"";
    for (const char each : text) {
        switch (each) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '%':
            quoted += "%%";
            break;
        default:
            quoted += each;
        }
    }
    return quoted + "\"";
}

bool RunSystemctl(std::vector<std::string> arguments) {
    // Callers pass only the verb and its operands. The call waits for the child, so it belongs on
    // a background thread.
    arguments.insert(arguments.begin(), {"systemctl", "--user", "--quiet"});
    const auto child = ChildProcess::Start(std::move(arguments));
    return child && ChildProcess::Wait(*child);
}

} // namespace

void ReminderTimers::Enable() {
    IsEnabled() = true;
}

bool ReminderTimers::IsAvailable() {
    if (!IsEnabled()) {
        return false;
    }
    const std::filesystem::path runtime = FromEnvironment("XDG_RUNTIME_DIR");
    std::error_code error;
    // An unset variable gives an empty path, which is not absolute, so the answer is false. An
    // error while looking counts as absent too.
    return runtime.is_absolute() && std::filesystem::exists(runtime / "systemd/private", error);
}

std::filesystem::path ReminderTimers::Folder() {
    const std::filesystem::path config = FromEnvironment("XDG_CONFIG_HOME");
    return (config.is_absolute() ? config : FromEnvironment("HOME") / ".config") / "systemd/user";
}

ReminderTimers::Units ReminderTimers::Describe(const ScheduledNotification& reminder,
                                               std::chrono::system_clock::time_point fireTime,
                                               const std::filesystem::path& program) {
    Units units{.Name = fmt::format("{}{}", UnitPrefix(), reminder.Id)};
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(fireTime);
    // A full date makes OnCalendar match once. Persistent=true lets systemd catch up on a time
    // that passed while the timer was inactive, and AccuracySec allows a delay of up to a minute.
    units.Timer = fmt::format("# Written by Corvel, which removes it when it cancels its reminders.\n"
                              "[Unit]\nDescription=Corvel reminder {}\n\n"
                              "[Timer]\nOnCalendar={:%Y-%m-%d %H:%M:%S} UTC\nPersistent=true\nAccuracySec=1min\n\n"
                              "[Install]\nWantedBy=timers.target\n",
                              reminder.Id, seconds);
    std::string environment;
    // The reminder belongs to this save; a game with its data elsewhere is told where.
    if (const std::filesystem::path data = Paths::DataDirectory(); data.filename() == "corvel") {
        // The variable names the parent folder: data in /mnt/games/corvel gives
        // XDG_DATA_HOME=/mnt/games.
        environment = fmt::format("Environment={}\n", Quoted("XDG_DATA_HOME=" + data.parent_path().string()));
    }
    // No [Install] section is needed here, since the timer of the same name starts the service.
    units.Service = fmt::format("# Written by Corvel, which removes it when it cancels its reminders.\n"
                                "[Unit]\nDescription=Corvel reminder {}\n"
                                "# Once the game is uninstalled, its reminders show nothing.\n"
                                "ConditionPathExists={}\n\n"
                                "[Service]\nType=simple\n{}ExecStart={} {} {} {} {}\n",
                                reminder.Id, program.string(), environment, Quoted(program.string()), ShowOption,
                                reminder.Id, Quoted(reminder.Title), Quoted(reminder.Text));
    return units;
}

void ReminderTimers::Schedule(const ScheduledNotification& reminder, std::chrono::system_clock::time_point fireTime) {
    if (!IsAvailable()) {
        return;
    }
    const Units units = Describe(reminder, fireTime, Program());
    // The units are captured by value, because the reminder is only a reference and may be gone
    // when this runs.
    Background::Run([units] {
        try {
            // The service goes first, so a failed write never leaves a new timer without its
            // service.
            Files::Replace(Folder() / (units.Name + ".service"), units.Service);
            Files::Replace(Folder() / (units.Name + ".timer"), units.Timer);
        } catch (const std::exception& failure) {
            VandorLogger::LogWarning(fmt::format("A reminder's timer could not be written: {}", failure.what()));
            return;
        }
        // systemd must reload before it knows the new files. "enable" keeps the timer for later
        // logins, and "--now" starts it in this one.
        if (!RunSystemctl({"daemon-reload"}) || !RunSystemctl({"enable", "--now", units.Name + ".timer"})) {
            VandorLogger::LogWarning(fmt::format("systemd did not start the reminder's timer {}", units.Name));
        }
    }).Forget();
}

void ReminderTimers::RemoveAll() {
    if (!IsEnabled()) {
        return;
    }
    const std::filesystem::path folder = Folder();
    const std::string prefix = UnitPrefix();
    Background::Run([folder, prefix] {
        std::error_code error;
        // Collected first, so that nothing is deleted from the folder while it is being iterated.
        // A missing folder yields an empty list.
        std::vector<std::filesystem::path> units;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().filename().string().starts_with(prefix)) {
                units.push_back(entry.path());
            }
        }
        if (units.empty()) {
            return;
        }
        // Without a running systemd the files are still deleted, and only the systemctl calls are
        // skipped.
        const bool isRunning = IsAvailable();
        for (const auto& unit : units) {
            if (isRunning && unit.extension() == ".timer") {
                // Disabled while its file still exists, which also stops the timer and removes its
                // link under timers.target.
                RunSystemctl({"disable", "--now", unit.filename().string()});
            }
            std::filesystem::remove(unit, error);
        }
        if (isRunning) {
            RunSystemctl({"daemon-reload"});
        }
    }).Forget();
}

} // namespace Corvel
