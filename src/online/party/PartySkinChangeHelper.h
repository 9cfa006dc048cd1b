#pragma once

namespace Corvel {

/// Lets a party member pick another skin from the lobby.
// TODO(online/party): everything; the player is to be set not ready and taken to the characters, and back to the
// lobby after the choice. Until then a tap on one's own pedestal changes nothing.
class PartySkinChangeHelper {
public:
    static void InitiateSkinChange() {}
};

} // namespace Corvel
