#pragma once

#include "appservices/shortcuts/ShortcutDefinition.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Corvel {

/// Where the launcher's shortcuts are installed.
class IShortcutsPlatform {
public:
    virtual ~IShortcutsPlatform() = default;
    virtual void SetShortcuts(std::span<const ShortcutDefinition> shortcuts) = 0;
    /// At the start, before any set is pushed: what the launcher holds of another copy of the game is made this one's.
    virtual void FollowThisInstall() {}
};

/// The desktop's launcher reads the actions of the game's desktop entry. The set is kept as the JSON that a phone's
/// launcher would take, in the data directory; an installed game also writes the user's own copy of its entry, whose
/// actions are the set, so that a claimed free chest leaves the launcher's menu.
class DesktopShortcutsPlatform final : public IShortcutsPlatform {
public:
    static constexpr std::string_view FileName = "launcher-shortcuts.json";
    /// `corvel --launch [LINK]` starts the game as its installed entry does, beside its own server: the user's copy
    /// of the entry starts it so, by the name that the PATH finds.
    static constexpr std::string_view LaunchOption = "--launch";

    static std::filesystem::path Path();
    /// `$XDG_DATA_HOME/applications/com.quorvin.corvel.desktop`.
    static std::filesystem::path UserEntryPath();

    void SetShortcuts(std::span<const ShortcutDefinition> shortcuts) override;
    /// The user's copy of the entry hides every installed entry of the game: where it starts another install (one at
    /// another prefix, or one taken away since), it is written again at once for this one, with the last set, so
    /// that the desktop's menu starts the game that runs now. Only an installed game does so.
    void FollowThisInstall() override;

    /// The installed entry with its actions replaced by the set. A shortcut whose link a launcher could not pass on
    /// as it stands is left out.
    /// The user's copy written again for the installed entry, with the stored set for its actions, or the installed
    /// entry's own where no whole set is stored; nothing where the copy starts this install already.
    static std::optional<std::string> EntryFollowing(std::string_view userEntry, std::string_view installedEntry,
                                                     const std::optional<std::string>& storedSet,
                                                     const std::filesystem::path& program);
    static std::string EntryWithActions(std::string_view installedEntry, std::span<const ShortcutDefinition> shortcuts,
                                        const std::filesystem::path& program);
    /// The installed entry with its commands by the game's name: a copy that names no prefix still starts the game
    /// once that install is replaced by one at another prefix that the PATH also finds (a source install by a
    /// package), where a copy that named the first would hide both, its program gone.
    static std::string ByName(std::string_view installedEntry);
    /// What the installed entry starts, where it is a program of its own: the launcher for `LaunchOption`.
    static std::optional<std::filesystem::path> InstalledStart();
};

} // namespace Corvel
