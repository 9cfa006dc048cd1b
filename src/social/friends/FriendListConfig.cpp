/*
 * Reads the two groups of polling settings, each from its own JSON asset, and returns them to the
 * caller by value.
 */
#include "social/friends/FriendListConfig.h"

#include "engine/data/JsonSerializer.h"

namespace Corvel {

FriendListConfig FriendListConfig::Load() {
    return JsonSerializer::LoadAsset<FriendListConfig>("config/friends/friend-list.json");
}

RoomInvitesConfig RoomInvitesConfig::Load() {
    return JsonSerializer::LoadAsset<RoomInvitesConfig>("config/friends/room-invites.json");
}

} // namespace Corvel
