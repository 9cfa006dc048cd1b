#pragma once

#include <string>

namespace Corvel {

/// Hands links to the player's browser or mail program.
class Links {
public:
    /// False when the link is refused or there is no desktop to open it on. Links come from remote configuration, so
    /// only web and mail links are opened, and never through a shell.
    static bool Open(const std::string& url);
    /// The last link that was not refused, for tests and the debug menu.
    static const std::string& LastRequested();
};

} // namespace Corvel
