#pragma once

#include "engine/data/JsonSerializer.h"
#include "engine/runtime/UntilShutdown.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvel::Sdk {

/// Finds the file of a settings record.
class SettingsLoader {
public:
    /// The type's name without a trailing "Asset".
    static std::string GetAssetName(const std::type_info& type);
    /// Relative to the assets. A file that is missing is logged, and gives nothing.
    static std::optional<std::string> Locate(const std::type_info& type);
};

/// The base of a record that ships as assets/config/settings/<name>.json.
template <class T>
struct SettingsAsset {
    /// The one record of this run, which a test may change; null when the file is missing.
    static T* Load() {
        auto& cached = Engine::UntilShutdown<std::unique_ptr<T>>();
        if (!cached) {
            if (const auto path = SettingsLoader::Locate(typeid(T))) {
                cached = std::make_unique<T>(JsonSerializer::LoadAsset<T>(*path));
            }
        }
        return cached.get();
    }

    /// The same, with the record's defaults in place of a missing file.
    static T& LoadOrDefault() {
        T* loaded = Load();
        return loaded ? *loaded : *(Engine::UntilShutdown<std::unique_ptr<T>>() = std::make_unique<T>());
    }
};

} // namespace Corvel::Sdk
