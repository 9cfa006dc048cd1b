#pragma once

#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class ModalDialog;

/// The one dialog that stops a version too old to play, whether its configuration or its server says so. It goes up
/// once, stands over every scene and loading screen, outlives a reload of the game, and has no way past.
class UpdateWall final {
public:
    /// Puts the wall up, unless it is up already. `updateUrl` is where its button leads; empty for the configured
    /// store page.
    static Handle<ModalDialog> Show(const std::string& updateUrl);
    static bool IsUp();
    /// The server's page for the update, else the store page that the game is configured with.
    static void OpenUpdatePage(const std::string& updateUrl);
    /// The name of its node, which a reload of the game keeps.
    static constexpr const char* NodeName = "UpdateWall";
};

} // namespace Corvel
