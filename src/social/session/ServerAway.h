#pragma once

#include <string>
#include <string_view>

namespace Corvel {

/// What the player is told where a feature needs the game's server and the game can't reach it: a friend's server that
/// was shut down, one that went away, or no network. It is not busy, so nothing tells the player to try again at once.
class ServerAway {
public:
    /// The game plays on a server, and can't reach it, so it plays offline.
    static bool IsAway();
    /// That the server can't be reached, and where a friend's server stands in for the player's own, the way back to
    /// it.
    static std::string Toast();
    /// The toast's term.
    static std::string_view ToastTerm();
};

} // namespace Corvel
