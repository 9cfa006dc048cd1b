#pragma once

#include "online/rooms/RoomValue.h"

#include <string>

namespace Corvel {

/// A player of a realtime room, as the room tells of it.
struct RoomPlayer {
    /// The order of joining: the first player of a room is 1, and a number is never given twice in one room.
    int ActorNumber = 0;
    std::string UserId;
    std::string Nickname;
    bool IsLocal = false;
    /// Dropped out, but its seat is kept for a while.
    bool IsInactive = false;
    bool IsMasterClient = false;
    RoomProperties Properties;

    std::optional<std::string> GetString(std::string_view key) const {
        return RoomValues::Get<std::string>(Properties, key);
    }
};

} // namespace Corvel
