#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"

#include <map>
#include <string>

namespace Corvel {

class FCMService;
class FriendsService;
class NotificationPermissionService;
class RoomInviteService;
namespace Backend {
struct Friend;
struct RoomInvitesIncomingInvite;
} // namespace Backend

/// What a phone's push messages tell the player, told by the desktop: a friend request, a request accepted or a party
/// invitation that arrives while the player looks at another window is shown as a desktop notification, once the
/// player allowed notifications. A click brings the game to the front and hands the push service the message that a
/// tap on a phone would, so that its handler acts on it.
class DesktopNotificationRelay final : public AsyncService {
public:
    static constexpr int FriendRequestReceivedId = 300;
    static constexpr int FriendRequestAcceptedId = 301;
    static constexpr int PartyInviteId = 302;

    void OnServiceInitialize() override;

private:
    void OnDispose() override;
    void OnFriendRequestReceived(const Backend::Friend& entry);
    void OnFriendAdded(const Backend::Friend& entry);
    void OnInviteReceived(const Backend::RoomInvitesIncomingInvite& invite);
    void Notify(int id, const std::string& title, const std::string& text, std::map<std::string, std::string> data);
    void Open(const std::map<std::string, std::string>& data);

    CachedService<FCMService> _push;
    CachedService<FriendsService> _friends;
    CachedService<RoomInviteService> _invites;
    CachedService<NotificationPermissionService> _permission;
};

} // namespace Corvel
