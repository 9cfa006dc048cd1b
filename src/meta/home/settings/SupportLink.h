#pragma once

#include <string>

namespace Corvel {

/// The address of the help page: a help desk's link of its own, or a path on the game's own server ("/help"), which
/// serves the help page in each language of the game.
class SupportLink {
public:
    /// The page as configured, on the game's own server where it names a path there; empty when there is none, as for
    /// a path while the game plays without a server.
    static std::string Address();
    /// Whether the page lies on the game's own server, which runs only beside the game.
    static bool IsOnOwnServer();
    /// The address to open: in the player's language on the game's own server, and, with the player's consent,
    /// naming the player and the build. It never carries an id of the device, since that signs in to the account.
    static std::string Build();
};

} // namespace Corvel
