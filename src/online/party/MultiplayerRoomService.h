#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

/// A player of the realtime room, as the room tells of it.
struct RoomPlayer {
    std::string UserId;
    std::string Nickname;
    bool IsInactive = false;
    /// The room's custom properties that are texts, such as "skin" and "outfit".
    std::map<std::string, std::string> StringProperties;
};

/// The realtime room that a party plays in.
// TODO(online/party): everything but what the friends list reads; until then there is never a room
class MultiplayerRoomService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsInRoom() const { return false; }
    const std::vector<RoomPlayer>& RoomPlayers() const { return _players; }

private:
    std::vector<RoomPlayer> _players;
};

} // namespace Corvel
