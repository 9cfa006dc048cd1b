#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <fmt/format.h>

namespace Corvel {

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
}

} // namespace Corvel
