/*
 * Turns the type of a settings record into the path of its JSON file, and checks that the file
 * exists before SettingsAsset tries to load it.
 */
#include "sdk/core/services/SettingsAsset.h"

#include "engine/object/Object.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "sdk/core/diagnostics/LogContext.h"

#include <fmt/format.h>

#include <string_view>

namespace Corvel::Sdk {

std::string SettingsLoader::GetAssetName(const std::type_info& type) {
    constexpr std::string_view Suffix = "Asset";
    const std::string name = TypeName(type);
    // `AudioAsset` gives `Audio`, and a name without the suffix stays whole.
    return name.ends_with(Suffix) ? name.substr(0, name.size() - Suffix.size()) : name;
}

std::optional<std::string> SettingsLoader::Locate(const std::type_info& type) {
    const std::string name = GetAssetName(type);
    const std::string path = "config/settings/" + name + ".json";
    CoreLogger::Core().Info("Loading settings from " + name);
    if (!Files::Exists(Paths::Asset(path))) {
        CoreLogger::Core().Error(
            fmt::format("{} settings not found in this build (there is no assets/{}).", name, path));
        return std::nullopt;
    }
    // Still relative, though the check above used the full path, because LoadAsset is handed a
    // path within the assets.
    return path;
}

} // namespace Corvel::Sdk
