#pragma once

#include "engine/data/Fields.h"

#include <span>
#include <string>
#include <vector>

namespace Corvel {

enum class ShortcutId { FreeChest = 0, ReportBug = 1, Stay = 2 };

/// One entry of the launcher's long-press menu. The field names are the keys that the launcher reads.
struct ShortcutDefinition {
    /// The name of its `ShortcutId`.
    std::string id;
    std::string title;
    std::string subtitle;
    std::string shortLabel;
    std::string uri;
    /// "deeplink" opens the game through the address; "external" opens the address outside it.
    std::string actionKind;
    std::string iconKey;
    CORVEL_FIELDS(id, title, subtitle, shortLabel, uri, actionKind, iconKey)

    bool operator==(const ShortcutDefinition&) const = default;
};

/// What the launcher is handed: all its shortcuts at once.
struct ShortcutsPayload {
    std::vector<ShortcutDefinition> shortcuts;
    CORVEL_FIELDS(shortcuts)

    static std::string ToJson(std::span<const ShortcutDefinition> shortcuts);
};

} // namespace Corvel
