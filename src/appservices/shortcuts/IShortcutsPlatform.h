#pragma once

#include "appservices/shortcuts/ShortcutDefinition.h"

#include <filesystem>
#include <span>
#include <string>

namespace Corvel {

/// Where the launcher's shortcuts are installed.
class IShortcutsPlatform {
public:
    virtual ~IShortcutsPlatform() = default;
    virtual void SetShortcuts(std::span<const ShortcutDefinition> shortcuts) = 0;
};

/// The desktop's launcher reads the actions of the game's desktop entry. The set is kept as the JSON that a phone's
/// launcher would take, in the data directory; an installed game also writes the user's own copy of its entry, whose
/// actions are the set, so that a claimed free chest leaves the launcher's menu.
class DesktopShortcutsPlatform final : public IShortcutsPlatform {
public:
    static constexpr std::string_view FileName = "launcher-shortcuts.json";

    static std::filesystem::path Path();
    /// `$XDG_DATA_HOME/applications/com.quorvin.corvel.desktop`.
    static std::filesystem::path UserEntryPath();

    void SetShortcuts(std::span<const ShortcutDefinition> shortcuts) override;

    /// The installed entry with its actions replaced by the set. A shortcut whose link a launcher could not pass on
    /// as it stands is left out.
    static std::string EntryWithActions(std::string_view installedEntry, std::span<const ShortcutDefinition> shortcuts,
                                        const std::filesystem::path& program);
};

} // namespace Corvel
