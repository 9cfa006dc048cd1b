#pragma once

#include "core/async/AsyncService.h"
#include "online/rooms/RoomExceptions.h"

#include <string>

namespace Corvel {

/// Lets a party member pick another skin from the lobby: the character screen opens over it, and the member comes
/// back to the lobby with its new look published and its ready state as it was.
class PartySkinChangeHelper final : public AsyncClass {
public:
    /// Starts it in the background; the helper lives until it has ended.
    static void InitiateSkinChange();

private:
    Task<> StartSkinChange();
    void OnDisconnected(DisconnectCause cause);

    bool _disconnected = false;
};

} // namespace Corvel
