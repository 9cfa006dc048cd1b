#pragma once

#include "engine/data/Json.h"

#include <filesystem>

namespace Corvel {

/// The remote configuration that ships with the game, assets/config/remote.json, and the overlays laid on it for this
/// run. Each key is a class's full name; its value is one record, or a list of them.
class ShippedConfiguration {
public:
    /// A damaged file is logged and counts as empty.
    static const Json& Document();
    /// Merges member by member; lasts until the engine's shutdown. Add overlays before the game starts.
    static void AddOverlay(const Json& overlay);
    /// Throws `FileError` or `JsonError`.
    static void AddOverlayFile(const std::filesystem::path& path);
};

} // namespace Corvel
