#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace Corvel {

std::string ShortcutsPayload::ToJson(std::span<const ShortcutDefinition> shortcuts) {
    return JsonSerializer::Serialize(ShortcutsPayload{{shortcuts.begin(), shortcuts.end()}});
}

std::filesystem::path DesktopShortcutsPlatform::Path() {
    return Paths::Data(FileName);
}

void DesktopShortcutsPlatform::SetShortcuts(std::span<const ShortcutDefinition> shortcuts) {
    // A failure to write goes to the caller, which tries again with the next push.
    Files::Replace(Path(), ShortcutsPayload::ToJson(shortcuts));
}

} // namespace Corvel
