#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel {
namespace {

constexpr std::string_view EntryName = "com.quorvin.corvel.desktop";
constexpr std::string_view ActionGroup = "[Desktop Action ";

struct InstalledAction {
    std::string name;
    /// Its `Name[xx]=` lines, whole.
    std::string translations;
};

// A desktop entry's command takes no quoting here: a link with spaces, quotes or field codes is not offered.
bool IsPlainLink(std::string_view link) {
    constexpr std::string_view Allowed =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:/?#&=._~+-@!,;";
    return !link.empty() && link.find_first_not_of(Allowed) == std::string_view::npos;
}

// A label is one line, and a desktop entry escapes its backslashes.
std::string EntryValue(std::string_view text) {
    std::string value;
    for (const char each : text) {
        if (each == '\\') {
            value += "\\\\";
        } else if (each != '\n' && each != '\r') {
            value += each;
        }
    }
    return value;
}

/// Calls `each` with every line of the entry, without its end.
template <class Each>
void ForEachLine(std::string_view entry, Each each) {
    for (std::string_view rest = entry; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        each(line);
    }
}

/// Calls `each` with every line of the entry's own group, `[Desktop Entry]`.
template <class Each>
void ForEachMainLine(std::string_view entry, Each each) {
    bool isMain = false;
    ForEachLine(entry, [&](std::string_view line) {
        if (line.starts_with("[")) {
            isMain = line == "[Desktop Entry]";
        } else if (isMain) {
            each(line);
        }
    });
}

/// What the entry's own group says to start, and to look for: `Exec=` and `TryExec=`, whole.
std::string StartLines(std::string_view entry) {
    std::string lines;
    ForEachMainLine(entry, [&](std::string_view line) {
        if (line.starts_with("Exec=") || line.starts_with("TryExec=")) {
            lines += fmt::format("{}\n", line);
        }
    });
    return lines;
}

std::filesystem::path Program() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::filesystem::path InstalledEntry() {
    return Program().parent_path().parent_path() / "share/applications" / EntryName;
}

/// The command of the entry's own group, without its field code.
std::string MainStart(std::string_view entry) {
    std::string start;
    ForEachMainLine(entry, [&](std::string_view line) {
        if (line.starts_with("Exec=") && line.ends_with(" %u")) {
            start = line.substr(std::string_view("Exec=").size());
            start.resize(start.size() - std::string_view(" %u").size());
        }
    });
    return start;
}

/// The first `corvel` on the PATH is this program, as the desktop would find it by name.
bool IsFoundByName(const std::filesystem::path& program) {
    const char* path = std::getenv("PATH");
    std::error_code error;
    const std::filesystem::path self = std::filesystem::weakly_canonical(program, error);
    for (std::string_view rest = path != nullptr ? path : ""; !error;) {
        const std::size_t end = rest.find(':');
        const std::string_view folder = rest.substr(0, end);
        const std::filesystem::path candidate = std::filesystem::path(folder) / "corvel";
        if (!folder.empty() && folder.front() == '/' && ::access(candidate.c_str(), X_OK) == 0) {
            std::error_code ignored;
            return std::filesystem::weakly_canonical(candidate, ignored) == self;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
}

/// The installed entry, or the same by the game's name where the desktop would find this install by it.
std::string EntryOfThisInstall(const std::string& installed) {
    return IsFoundByName(Program()) ? DesktopShortcutsPlatform::ByName(installed) : installed;
}

} // namespace

std::filesystem::path DesktopShortcutsPlatform::UserEntryPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = dataHome != nullptr && *dataHome == '/'
                                           ? std::filesystem::path(dataHome)
                                           : std::filesystem::path(home != nullptr ? home : "") / ".local/share";
    return base / "applications" / EntryName;
}

std::string DesktopShortcutsPlatform::EntryWithActions(std::string_view installedEntry,
                                                       std::span<const ShortcutDefinition> shortcuts,
                                                       const std::filesystem::path& program) {
    std::string main;
    // The game's own actions start it as the entry does, with the link in place of the entry's field code.
    std::string start = program.string() + " %u";
    // What the installed entry calls each of its actions, and the same in other languages.
    std::map<std::string, InstalledAction, std::less<>> installedActions;
    InstalledAction* action = nullptr;
    bool isMain = true;
    ForEachLine(installedEntry, [&](std::string_view line) {
        if (line.starts_with("[")) {
            isMain = line == "[Desktop Entry]";
            const bool isAction = line.starts_with(ActionGroup) && line.ends_with("]");
            action = isAction ? &installedActions[std::string(
                                    line.substr(ActionGroup.size(), line.size() - ActionGroup.size() - 1))]
                              : nullptr;
        }
        if (action != nullptr && line.starts_with("Name=")) {
            action->name = line.substr(std::string_view("Name=").size());
        } else if (action != nullptr && line.starts_with("Name[")) {
            action->translations += fmt::format("{}\n", line);
        }
        if (!isMain) {
            return;
        }
        if (line.starts_with("Exec=") && line.ends_with(" %u")) {
            start = line.substr(std::string_view("Exec=").size());
        }
        if (!line.starts_with("Actions=")) {
            main += fmt::format("{}\n", line);
        }
    });
    start.resize(start.size() - std::string_view("%u").size());
    std::vector<std::string> names;
    std::string actions;
    for (const ShortcutDefinition& shortcut : shortcuts) {
        if (!IsPlainLink(shortcut.uri) || shortcut.id.empty()) {
            continue;
        }
        const std::string command =
            shortcut.actionKind == "external" ? fmt::format("xdg-open {}", shortcut.uri) : start + shortcut.uri;
        const std::string name = EntryValue(shortcut.title);
        // A label as installed keeps its translations, which a desktop in another language shows.
        const auto installed = installedActions.find(shortcut.id);
        const bool isAsInstalled = installed != installedActions.end() && installed->second.name == name;
        names.push_back(shortcut.id);
        actions += fmt::format("\n{}{}]\nName={}\n{}Exec={}\n", ActionGroup, shortcut.id, name,
                               isAsInstalled ? installed->second.translations : "", command);
    }
    while (main.ends_with("\n\n")) {
        main.pop_back();
    }
    std::string list;
    for (const std::string& each : names) {
        list += each + ";";
    }
    return main + (names.empty() ? "" : "Actions=" + list + "\n") + actions;
}

std::optional<std::string> DesktopShortcutsPlatform::EntryFollowing(std::string_view userEntry,
                                                                    std::string_view installedEntry,
                                                                    const std::optional<std::string>& storedSet,
                                                                    const std::filesystem::path& program) {
    if (StartLines(userEntry) == StartLines(installedEntry)) {
        return std::nullopt;
    }
    const auto stored = storedSet ? JsonSerializer::TryDeserialize<ShortcutsPayload>(*storedSet) : std::nullopt;
    return stored ? EntryWithActions(installedEntry, stored->shortcuts, program) : std::string(installedEntry);
}

std::string DesktopShortcutsPlatform::ByName(std::string_view installedEntry) {
    const std::string start = MainStart(installedEntry);
    const std::string byName = fmt::format("corvel {}", LaunchOption);
    std::string entry;
    bool isMain = false;
    ForEachLine(installedEntry, [&](std::string_view line) {
        if (line.starts_with("[")) {
            isMain = line == "[Desktop Entry]";
        }
        if (isMain && line.starts_with("TryExec=")) {
            entry += "TryExec=corvel\n";
        } else if (!start.empty() && line.starts_with("Exec=" + start + " ")) {
            entry += fmt::format("Exec={}{}\n", byName, line.substr(std::string_view("Exec=").size() + start.size()));
        } else {
            entry += fmt::format("{}\n", line);
        }
    });
    return entry;
}

std::optional<std::filesystem::path> DesktopShortcutsPlatform::InstalledStart() {
    const auto installed = Paths::IsInstalled() ? Files::ReadIfExists(InstalledEntry()) : std::nullopt;
    const std::filesystem::path start = installed ? MainStart(*installed) : std::string();
    // Only a program of its own, by its whole path: the entry's command is not handed to a shell here.
    if (!start.is_absolute() || start.string().find_first_of(" \t\"'\\") != std::string::npos ||
        ::access(start.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return start;
}

std::string ShortcutsPayload::ToJson(std::span<const ShortcutDefinition> shortcuts) {
    return JsonSerializer::Serialize(ShortcutsPayload{{shortcuts.begin(), shortcuts.end()}});
}

std::filesystem::path DesktopShortcutsPlatform::Path() {
    return Paths::Data(FileName);
}

void DesktopShortcutsPlatform::SetShortcuts(std::span<const ShortcutDefinition> shortcuts) {
    // Whoever reads the file wants a whole set; a damaged one is kept for a look, not overwritten.
    const std::filesystem::path path = Path();
    if (const auto stored = Files::ReadIfExists(path);
        stored && !JsonSerializer::TryDeserialize<ShortcutsPayload>(*stored)) {
        VandorLogger::LogWarning(fmt::format("The launcher's shortcuts in {} were damaged and are kept as {}", FileName,
                                             Files::SetAside(path).string()));
    }
    // A failure to write goes to the caller, which tries again with the next push.
    Files::Replace(path, ShortcutsPayload::ToJson(shortcuts));
    if (!Paths::IsInstalled()) {
        return;
    }
    // Only an installation has an entry of its own to follow; a build tree's launcher knows nothing of it.
    if (const auto installed = Files::ReadIfExists(InstalledEntry())) {
        Files::Replace(UserEntryPath(), EntryWithActions(EntryOfThisInstall(*installed), shortcuts, Program()));
    }
}

void DesktopShortcutsPlatform::FollowThisInstall() {
    if (!Paths::IsInstalled()) {
        return;
    }
    try {
        const auto installed = Files::ReadIfExists(InstalledEntry());
        const auto user = Files::ReadIfExists(UserEntryPath());
        // With no copy yet, the desktop finds the installed entries by itself.
        if (!installed || !user) {
            return;
        }
        const auto following =
            EntryFollowing(*user, EntryOfThisInstall(*installed), Files::ReadIfExists(Path()), Program());
        if (!following) {
            return;
        }
        Files::Replace(UserEntryPath(), *following);
        VandorLogger::Log(
            fmt::format("The desktop's entry for the game, {}, now starts this install", UserEntryPath().string()));
    } catch (const std::exception& exception) {
        // The next push writes it again.
        VandorLogger::LogWarning(
            fmt::format("The desktop's entry for the game could not follow this install: {}", exception.what()));
    }
}

} // namespace Corvel
