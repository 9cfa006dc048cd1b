/*
 * Turns events of the friends and invite services into desktop notifications. Each handler builds
 * a title, a body and a data map whose action names the kind of event, and Notify decides whether
 * to show them. A click leads to Open, which passes the same map to the push service as an opened
 * message.
 */
#include "appservices/notifications/DesktopNotificationRelay.h"

#include "appservices/notifications/FCMService.h"
#include "appservices/notifications/JoinRoomNotificationHandler.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "backend/services/push/IPushMessaging.h"
#include "engine/data/FormatText.h"
#include "engine/runtime/Application.h"
#include "engine/text/Localization.h"
#include "online/lobby/RoomInviteService.h"
#include "social/friends/FriendsService.h"

namespace Corvel {
namespace {

std::string NameOf(const std::optional<Backend::PlayerData>& player) {
    if (player && player->DisplayName && !player->DisplayName->empty()) {
        return *player->DisplayName;
    }
    return Localization::TranslateOr("push_someone", "A friend");
}

} // namespace

void DesktopNotificationRelay::OnServiceInitialize() {
    // Both sources are optional: without one, only its kind of notification is lost.
    if (const auto& friends = _friends.TryGet()) {
        friends->OnFriendRequestReceived.Subscribe(this, &DesktopNotificationRelay::OnFriendRequestReceived);
        friends->OnFriendAdded.Subscribe(this, &DesktopNotificationRelay::OnFriendAdded);
    }
    if (const auto& invites = _invites.TryGet()) {
        invites->OnInviteReceived.Subscribe(this, &DesktopNotificationRelay::OnInviteReceived);
    }
}

void DesktopNotificationRelay::OnDispose() {
    // Mirrors the subscriptions above, pair by pair; one added there needs its counterpart here. A
    // service may no longer be available by now, hence TryGet.
    if (const auto& friends = _friends.TryGet()) {
        friends->OnFriendRequestReceived.Unsubscribe(this, &DesktopNotificationRelay::OnFriendRequestReceived);
        friends->OnFriendAdded.Unsubscribe(this, &DesktopNotificationRelay::OnFriendAdded);
    }
    if (const auto& invites = _invites.TryGet()) {
        invites->OnInviteReceived.Unsubscribe(this, &DesktopNotificationRelay::OnInviteReceived);
    }
}

// The action is the key under which FCMService keeps the message once it is clicked, so it must
// match the one that its handler looks for.
void DesktopNotificationRelay::OnFriendRequestReceived(const Backend::Friend& entry) {
    Notify(FriendRequestReceivedId,
           Localization::TranslateOr("push_friend_request_received_title", "New friend request"),
           FormatText(Localization::TranslateOr("push_friend_request_received_body", "{0} wants to be your friend."),
                      NameOf(entry.Player)),
           {{std::string(FCMService::ActionKey), "friend_request_received"}});
}

// Whoever made the friendship while the player looked elsewhere, it was not the player: another accepted the
// player's request, or opened the player's invitation.
void DesktopNotificationRelay::OnFriendAdded(const Backend::Friend& entry) {
    Notify(FriendRequestAcceptedId,
           FormatText(Localization::TranslateOr("push_friend_request_accepted_title", "{0} is your friend now"),
                      NameOf(entry.Player)),
           Localization::TranslateOr("push_friend_request_accepted_body", "Open a party and play together!"),
           {{std::string(FCMService::ActionKey), "friend_request_accepted"}});
}

// The room and the expiry travel with the notification, because a click may come long after the
// invite. The map holds only strings, so the expiry is written as digits.
void DesktopNotificationRelay::OnInviteReceived(const Backend::RoomInvitesIncomingInvite& invite) {
    Notify(PartyInviteId, Localization::TranslateOr("push_join_party_title", "Party invite"),
           FormatText(Localization::TranslateOr("push_join_party_body", "{0} invites you to a party. Join in!"),
                      NameOf(invite.Inviter)),
           {{std::string(FCMService::ActionKey), "join_party"},
            {"room_id", invite.RoomId},
            {std::string(JoinRoomNotificationHandler::ExpiresKey), std::to_string(invite.ExpiresUnix)}});
}

void DesktopNotificationRelay::Notify(int id, const std::string& title, const std::string& text,
                                      std::map<std::string, std::string> data) {
    // The game shows its own notices to a player who is looking at it.
    if (Application::IsFocused() || !_permission->HasAuthorization()) {
        return;
    }
    // The callback runs after this method has returned, so it owns the data instead of referring
    // to it, and it is bound to the life of this relay.
    NotificationPlatform::Get().Show({.Id = id, .Title = title, .Text = text},
                                     WhileAlive(this, [this, data = std::move(data)] { Open(data); }));
}

void DesktopNotificationRelay::Open(const std::map<std::string, std::string>& data) {
    // Comes first and needs no service, so a click still asks for attention when there is no push
    // service.
    Application::RequestAttention();
    if (const auto& push = _push.TryGet()) {
        // NotificationOpened sends the message down the path of a tapped push. It is given no
        // MessageId, and FCMService acknowledges only messages that have one.
        push->OnMessageReceived(Backend::FcmMessage{.NotificationOpened = true, .Data = data});
    }
}

} // namespace Corvel
