#pragma once

#include "engine/object/Event.h"

#include <string>

namespace Corvel {

/// Links that open this game: the one it was started with, and any handed to it while it runs.
class IncomingLinks {
public:
    /// Empty when the game was started without one. It lasts for the process, across restarts of the game.
    static const std::string& LaunchLink();
    static void SetLaunchLink(std::string url);

    /// Raised on the main thread for each link handed over while the game runs.
    static Event<std::string>& Opened();
    static void Open(const std::string& url);
};

} // namespace Corvel
