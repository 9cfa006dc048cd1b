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

/// A desktop's launcher has no menu that the game may fill while it runs, so the set is kept as the JSON that a
/// phone's launcher would take, in the data directory, where a desktop entry could read it.
class DesktopShortcutsPlatform final : public IShortcutsPlatform {
public:
    static constexpr std::string_view FileName = "launcher-shortcuts.json";

    static std::filesystem::path Path();

    void SetShortcuts(std::span<const ShortcutDefinition> shortcuts) override;
};

} // namespace Corvel
