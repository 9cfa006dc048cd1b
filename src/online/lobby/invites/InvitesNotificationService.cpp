/*
 * Turns invite, join request and party events into banners, toasts or immediate answers. An
 * incoming invite first passes a chain of rules that may reject, accept or drop it; what remains
 * becomes a banner whose buttons answer it. Join requests take a similar path, but accepting one
 * also needs a free seat and a room. When a friend accepts this player's invite, the room and name
 * are remembered until the friend arrives, and the banner waits for that.
 */
#include "online/lobby/invites/InvitesNotificationService.h"

#include "appservices/notifications/FCMService.h"
#include "backend/services/game/GrpcCorvelRoomInvitesClient.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/time/ITimeController.h"
#include "core/time/TrustedTime.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/IGameModeController.h"
#include "online/lobby/NotificationTextHelper.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "online/party/errors/RoomError.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/session/ServerAway.h"
#include "ui/toasts/ToastController.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace Corvel {
namespace {

using Backend::InvitationStatus;

constexpr std::string_view JoinPartyAction = "join_party";
constexpr int ToastOrder = 100;

// The result refers into player or to None, which is static so that the reference stays valid
// after the return. A missing player thus has an empty id.
const std::string& IdOf(const std::optional<Backend::PlayerData>& player) {
    static const std::string None;
    return player ? player->Id : None;
}

/// None while the player's profile has no name yet: a banner never shows a raw user id as a name.
std::optional<std::string> NameOf(const std::optional<Backend::PlayerData>& player) {
    if (player && player->DisplayName && !player->DisplayName->empty()) {
        return *player->DisplayName;
    }
    return std::nullopt;
}

/// Who a banner names while the player's profile has no name yet.
std::string Someone() {
    return Localization::Translate("push_someone");
}

void Warn(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Nakama);
}

} // namespace

void InvitesNotificationService::OnServiceInitialize() {
    if (const auto& invites = _roomInvites.TryGet()) {
        invites->OnInviteReceived.Subscribe(this, &InvitesNotificationService::OnInviteReceived);
        invites->OnIncomingInviteAccepted.Subscribe(this, &InvitesNotificationService::OnIncomingInviteAccepted);
        invites->OnFriendAcceptedMyInvite.Subscribe(this, &InvitesNotificationService::OnFriendAcceptedMyInvite);
        invites->OnFailedToAcceptIncomingInvite.Subscribe(this,
                                                          &InvitesNotificationService::OnFailedToAcceptIncomingInvite);
        invites->OnFailedToSendInvite.Subscribe(this, &InvitesNotificationService::OnFailedToSendInvite);
        invites->OnJoinRequestReceived.Subscribe(this, &InvitesNotificationService::OnJoinRequestReceived);
        invites->OnInviteLapsed.Subscribe(this, &InvitesNotificationService::OnInviteLapsed);
        invites->OnMyInviteLapsed.Subscribe(this, &InvitesNotificationService::OnMyInviteLapsed);
        invites->OnJoinRequestLapsed.Subscribe(this, &InvitesNotificationService::OnJoinRequestLapsed);
        invites->OnMyJoinRequestLapsed.Subscribe(this, &InvitesNotificationService::OnMyJoinRequestLapsed);
    }
    if (const auto& party = _partyMode.TryGet()) {
        party->OnPlayerJoinedParty.Subscribe(this, &InvitesNotificationService::OnPlayerJoinedParty);
    }
    EventBus::GameStartedAllModes.Subscribe(this, &InvitesNotificationService::OnGameStartedAllModes);
    // Invites that came in before the subscription raised no event here, so the pending ones go
    // through the same handler now. They are copied first, because the handler may answer an
    // invite and so change the list being walked.
    if (const auto& invites = _roomInvites.TryGet()) {
        std::vector<Backend::RoomInvitesIncomingInvite> waiting;
        std::ranges::copy_if(invites->IncomingInvites(), std::back_inserter(waiting),
                             [](const auto& invite) { return invite.Status == InvitationStatus::Pending; });
        for (auto& invite : waiting) {
            OnInviteReceived(std::move(invite));
        }
    }
}

void InvitesNotificationService::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    // Registration is checked before TryGet, so that disposal does not reach for a service that
    // has already been taken down.
    if (ServiceController::IsRegistered<RoomInviteService>()) {
        if (const auto& invites = _roomInvites.TryGet()) {
            invites->OnInviteReceived.UnsubscribeAll(this);
            invites->OnIncomingInviteAccepted.UnsubscribeAll(this);
            invites->OnFriendAcceptedMyInvite.UnsubscribeAll(this);
            invites->OnFailedToAcceptIncomingInvite.UnsubscribeAll(this);
            invites->OnFailedToSendInvite.UnsubscribeAll(this);
            invites->OnJoinRequestReceived.UnsubscribeAll(this);
            invites->OnInviteLapsed.UnsubscribeAll(this);
            invites->OnMyInviteLapsed.UnsubscribeAll(this);
            invites->OnJoinRequestLapsed.UnsubscribeAll(this);
            invites->OnMyJoinRequestLapsed.UnsubscribeAll(this);
        }
    }
    if (ServiceController::IsRegistered<PartyModeService>()) {
        if (const auto& party = _partyMode.TryGet()) {
            party->OnPlayerJoinedParty.UnsubscribeAll(this);
        }
    }
}

bool InvitesNotificationService::IsPartyModeEnabled() const {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.IsEnabled();
}

bool InvitesNotificationService::IsInMatch() const {
    const auto& flow = _gameFlow.TryGet();
    return flow && flow->CurrentGameMode() && flow->CurrentGameMode()->IsInGame();
}

bool InvitesNotificationService::IsInParty(const std::string& userId) const {
    const auto& party = _partyMode.TryGet();
    return party && std::ranges::find(party->PlayersInParty(), userId) != party->PlayersInParty().end();
}

void InvitesNotificationService::OnInviteReceived(Backend::RoomInvitesIncomingInvite invite) {
    if (!_roomInvites.TryGet() || AnswerInviteWithoutAsking(invite)) {
        return;
    }
    if (const auto& banners = _liveNotifications.TryGet()) {
        banners->Show(InviteBanner(invite));
    }
}

// Returns true when no banner should follow, which includes invites that are dropped without an
// answer. The first matching rule decides: feature off, in a match, already together, in another
// party, push pending, own request pending. The caller has checked _roomInvites, which is used
// here unchecked.
bool InvitesNotificationService::AnswerInviteWithoutAsking(const Backend::RoomInvitesIncomingInvite& invite) {
    const auto& invites = _roomInvites.TryGet();
    const std::string inviterId = IdOf(invite.Inviter);
    if (!IsPartyModeEnabled()) {
        invites->RejectInvite(invite).Forget();
        return true;
    }
    if (IsInMatch()) {
        MultiplayerTrackingHelper::TrackRoomInviteReceivedWhilePlaying();
        Warn("[RoomInvites] Auto-rejecting invite from " + inviterId + " for room " + invite.RoomId + ": in a match");
        invites->RejectInvite(invite).Forget();
        return true;
    }
    const auto& party = _partyMode.TryGet();
    const std::string partyRoom = party ? party->PartyRoom() : std::string();
    // This has to come before the party rule below, which would reject an invite to the very room
    // the player is in.
    if (IsInParty(inviterId) || (!partyRoom.empty() && invite.RoomId == partyRoom)) {
        // Nothing to ask of a player who is there already; said, since the inviter's list shows it as unanswered.
        VandorLogger::Log(fmt::format("[RoomInvites] No banner for the invite from {} for room {}: already in party {} "
                                      "of {}",
                                      inviterId, invite.RoomId, partyRoom.empty() ? "-" : partyRoom,
                                      party ? party->PlayersInParty().size() : 0),
                          LogCategory::Nakama);
        return true;
    }
    // A party room that holds only the player does not stand in the way, and the invite is still
    // considered; from two people on it is rejected. A non-empty partyRoom proves that party is
    // set.
    if (!partyRoom.empty() && party->PlayersInParty().size() >= 2) {
        Warn("[RoomInvites] Auto-rejecting invite from " + inviterId + " for room " + invite.RoomId +
             ": already in party " + partyRoom);
        invites->RejectInvite(invite).Forget();
        return true;
    }
    // The invite is left unanswered: the pending push concerns the same room, and a banner would
    // ask the same question twice.
    if (IsJoinPushPending(invite.RoomId)) {
        Warn("[RoomInvites] Suppressing invite banner for room " + invite.RoomId +
             ": a push for the same room is being resolved");
        return true;
    }
    const bool askedToJoin = std::ranges::any_of(invites->OutgoingJoinRequests(), [&](const auto& request) {
        return request.RoomId == invite.RoomId && request.Status == InvitationStatus::Pending;
    });
    // The player's own pending request for this room counts as consent, so the invite is accepted
    // at once. While party interactions are blocked, the invite falls through to the banner.
    if (askedToJoin && party && !party->InteractionsBlocked()) {
        invites->AcceptInvite(invite).Forget();
        return true;
    }
    return false;
}

// Peeks at the pending push and leaves it to its own handler. A push without a room_id, or for
// another room, does not count.
bool InvitesNotificationService::IsJoinPushPending(const std::string& roomId) const {
    PushMessage push;
    std::string pushRoom;
    const auto& fcm = _fcmService.TryGet();
    return fcm && fcm->TryPeekPending(JoinPartyAction, push) && push.TryGetValue("room_id", pushRoom) &&
           pushRoom == roomId;
}

NotificationRequest InvitesNotificationService::InviteBanner(const Backend::RoomInvitesIncomingInvite& invite) const {
    const std::string inviterId = IdOf(invite.Inviter);
    // Serves when the inviter is not found among the friends, so that the banner has a player
    // either way; a friend's own record replaces it.
    Backend::Friend entry{.Player = invite.Inviter, .CreatedAtUnix = 0, .Status = Backend::FriendStatus::Friend};
    if (const auto& friends = _friendsService.TryGet()) {
        if (const auto found = friends->Friends().find(inviterId); found != friends->Friends().end()) {
            entry = found->second;
        }
    }
    // The name comes from the friend record if it has one, then from the invite, then from the
    // generic word.
    NotificationRequest request(
        NotificationTextHelper::FormatLocalized(
            "Multiplayer/pa_notif_invite", NameOf(entry.Player).value_or(NameOf(invite.Inviter).value_or(Someone()))),
        BannerSeconds);
    request.Player = entry;
    request.TargetUserId = inviterId;
    request.ShowProgress = true;
    const std::int64_t lifetime = invite.ExpiresUnix - invite.CreatedUnix;
    request.ExpireTime = CalculateAdjustedExpireTime(invite.CreatedUnix, invite.ExpiresUnix);
    request.TotalTtl = static_cast<float>(lifetime);
    // The actions hold the service's handle and a copy of the invite, not this, so a later press
    // does not depend on this object.
    const Handle<RoomInviteService> service = _roomInvites.TryGet();
    request.ConfirmAction = [service, invite] {
        if (service) {
            service->AcceptInvite(invite).Forget();
        }
    };
    request.CancelAction = [service, invite] {
        if (service) {
            service->RejectInvite(invite).Forget();
        }
    };
    // A long-lived invite does not wait on screen for its whole life. With a lifetime of, say,
    // 3600 seconds and an InviteTtl of 60, the idle limit and TotalTtl become 60, and an ignored
    // banner leads to RejectIfUnanswered. A lifetime of 60 or less keeps its own TotalTtl and gets
    // no ignored action. OnInviteReceived has already checked that the service exists.
    if (service->InviteTtl() < lifetime) {
        request.MaxIdleDuration = static_cast<float>(service->InviteTtl());
        request.TotalTtl = request.MaxIdleDuration;
        request.IgnoredAction = [service, invite] {
            if (service && ServiceController::IsRegistered<RoomInviteService>()) {
                service->RejectIfUnanswered(invite);
            }
        };
    }
    return request;
}

void InvitesNotificationService::OnJoinRequestReceived(Backend::RoomInvitesIncomingJoinRequest request) {
    const auto& invites = _roomInvites.TryGet();
    if (!invites) {
        return;
    }
    const auto& party = _partyMode.TryGet();
    const std::string partyRoom = party ? party->PartyRoom() : std::string();
    // Turns down a request that comes during a match or for a room other than the current one.
    // Testing for an empty partyRoom keeps an empty RoomId from matching, and proves that party is
    // set for the code below.
    if (!IsPartyModeEnabled() || IsInMatch() || partyRoom.empty() || request.RoomId != partyRoom) {
        invites->RejectJoinRequest(request, Backend::RoomInvitesDecision::Reject).Forget();
        return;
    }
    const std::string requesterId = IdOf(request.Requester);
    if (IsInParty(requesterId)) {
        return;
    }
    const bool invitedThem = std::ranges::any_of(invites->OutgoingInvites(), [&](const auto& invite) {
        return invite.RoomId == request.RoomId && invite.Status == InvitationStatus::Pending &&
               IdOf(invite.Invitee) == requesterId;
    });
    const bool directJoin =
        FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().DirectFriendJoin;
    // An invite already sent to this person for this room counts as the player's consent, and so
    // does the direct join setting. While interactions are blocked, both cases end in a banner.
    if (!party->InteractionsBlocked() && (invitedThem || directJoin)) {
        AcceptJoinRequestAsync(request).Forget();
        return;
    }
    if (const auto& banners = _liveNotifications.TryGet()) {
        banners->Show(JoinRequestBanner(request));
    }
}

NotificationRequest
InvitesNotificationService::JoinRequestBanner(const Backend::RoomInvitesIncomingJoinRequest& request) {
    const std::string requesterId = IdOf(request.Requester);
    NotificationRequest banner = BannerAbout(request.Requester, "Multiplayer/pa_join_request", BannerSeconds);
    banner.ShowProgress = true;
    banner.ExpireTime = CalculateAdjustedExpireTime(request.CreatedUnix, request.ExpiresUnix);
    banner.TotalTtl = static_cast<float>(request.ExpiresUnix - request.CreatedUnix);
    // Accepting runs a method of this object, so it is bound with WhileAlive, whereas the
    // rejection below needs only the invite service's handle.
    banner.ConfirmAction = WhileAlive(this, [this, request] { AcceptJoinRequestAsync(request).Forget(); });
    const Handle<RoomInviteService> service = _roomInvites.TryGet();
    banner.CancelAction = [service, request] {
        if (service) {
            service->RejectJoinRequest(request, Backend::RoomInvitesDecision::Reject).Forget();
        }
    };
    return banner;
}

// The request is taken by value because the coroutine may go on after its caller has returned, and
// a reference could then dangle. The seat is checked first, so a full party answers RejectRoomFull
// without setting up a room; the acceptance waits until the room is there.
Task<> InvitesNotificationService::AcceptJoinRequestAsync(Backend::RoomInvitesIncomingJoinRequest request) {
    const auto& invites = _roomInvites.TryGet();
    const auto& party = _partyMode.TryGet();
    if (!invites || !party) {
        co_return;
    }
    const std::string requesterId = IdOf(request.Requester);
    if (!party->HasPartySeatFor(requesterId)) {
        invites->RejectJoinRequest(request, Backend::RoomInvitesDecision::RejectRoomFull).Forget();
        co_return;
    }
    const bool inRoom = co_await party->EnsureRoomRoom(PartyErrorPhase::JoinRequestAccept, /*canCreate=*/true);
    if (inRoom) {
        // An earlier kick of this player is lifted before the acceptance goes out, as letting them
        // in now overrides it.
        party->RemoveKick(requesterId);
        invites->AcceptJoinRequest(request).Forget();
    } else {
        invites->RejectJoinRequest(request, Backend::RoomInvitesDecision::Reject).Forget();
    }
}

// Acceptance and arrival are separate events and may come in either order. A friend who is in the
// party already is announced now; for others the room and name are stored under their id until
// OnPlayerJoinedParty. An acceptance for a room other than the current one is ignored.
void InvitesNotificationService::OnFriendAcceptedMyInvite(Backend::RoomInvitesOutgoingInvite invite) {
    const auto& party = _partyMode.TryGet();
    if (!party || invite.RoomId != party->PartyRoom()) {
        return;
    }
    const std::string inviteeId = IdOf(invite.Invitee);
    std::optional<std::string> name = NameOf(invite.Invitee);
    if (IsInParty(inviteeId)) {
        ShowFriendAcceptedInviteNotification(inviteeId, std::move(name));
        return;
    }
    _pendingAcceptedInviteRooms[inviteeId] = invite.RoomId;
    if (name) {
        _pendingAcceptedInviteDisplayNames[inviteeId] = *name;
    } else {
        // The friend's own record names them once they arrive.
        _pendingAcceptedInviteDisplayNames.erase(inviteeId);
    }
}

void InvitesNotificationService::ShowFriendAcceptedInviteNotification(const std::string& userId,
                                                                      std::optional<std::string> displayName) {
    const auto& banners = _liveNotifications.TryGet();
    if (!banners) {
        return;
    }
    const auto& friends = _friendsService.TryGet();
    const Backend::Friend* entry = friends ? friends->GetFriend(userId) : nullptr;
    // A name passed in wins; the friend record only fills the gap, and the generic word follows if
    // that has none either.
    if (!displayName) {
        displayName = entry ? NameOf(entry->Player) : std::nullopt;
    }
    NotificationRequest request(
        NotificationTextHelper::FormatLocalized("Multiplayer/pa_notif_accept", displayName.value_or(Someone())),
        AcceptedBannerSeconds);
    if (entry) {
        request.Player = *entry;
    }
    banners->Show(std::move(request));
}

void InvitesNotificationService::OnPlayerJoinedParty(std::string userId) {
    if (const auto& invites = _roomInvites.TryGet()) {
        invites->ClearJoining(userId);
    }
    if (const auto& banners = _liveNotifications.TryGet()) {
        // Once the player is in the party, a banner still asking about them has nothing left to
        // ask.
        banners->DismissForUser(userId);
    }
    const auto room = _pendingAcceptedInviteRooms.find(userId);
    if (room == _pendingAcceptedInviteRooms.end()) {
        return;
    }
    // Room and name are copied out before the entries are erased, since erasing invalidates the
    // iterators.
    const std::string rememberedRoom = room->second;
    std::optional<std::string> name;
    if (const auto found = _pendingAcceptedInviteDisplayNames.find(userId);
        found != _pendingAcceptedInviteDisplayNames.end()) {
        name = found->second;
        _pendingAcceptedInviteDisplayNames.erase(found);
    }
    _pendingAcceptedInviteRooms.erase(room);
    const auto& party = _partyMode.TryGet();
    // If the party has moved to another room since the acceptance, the entry is dropped without a
    // banner.
    if (party && rememberedRoom == party->PartyRoom()) {
        ShowFriendAcceptedInviteNotification(userId, std::move(name));
    }
}

void InvitesNotificationService::OnIncomingInviteAccepted(Backend::RoomInvitesIncomingInvite /*invite*/) {
    if (const auto& banners = _liveNotifications.TryGet()) {
        banners->Clear();
    }
}

// At the start of a match, pending invites that live longer than InviteTtl go to
// RejectIfUnanswered, as they do when their banner is ignored; shorter ones are left to run out.
// They are collected first, because rejecting may change the list being walked.
void InvitesNotificationService::OnGameStartedAllModes(GameMode /*mode*/) {
    const auto& invites = _roomInvites.TryGet();
    if (!invites) {
        return;
    }
    std::vector<Backend::RoomInvitesIncomingInvite> longLived;
    std::ranges::copy_if(invites->IncomingInvites(), std::back_inserter(longLived), [&](const auto& invite) {
        return invite.Status == InvitationStatus::Pending &&
               invite.ExpiresUnix - invite.CreatedUnix > invites->InviteTtl();
    });
    for (const auto& invite : longLived) {
        invites->RejectIfUnanswered(invite);
    }
}

void InvitesNotificationService::OnFailedToAcceptIncomingInvite(Backend::RoomInvitesIncomingInvite invite,
                                                                Backend::RoomInviteAckResult result) {
    // An answer given in the invitation's last seconds, over a slow link or by a clock a little behind the server's,
    // reaches a server that has let it go: that is what the server's "not found" says then.
    constexpr std::int64_t LastSeconds = 5;
    // With an expiry of 1000, a NotFound counts as expired from 995 on, while other results count
    // as expired only from 1000. Before that the player sees the general failure toast.
    const bool isGone = result == Backend::RoomInviteAckResult::NotFound && invite.ExpiresUnix > 0 &&
                        HasLapsed(invite.ExpiresUnix - LastSeconds);
    if (isGone || HasLapsed(invite.ExpiresUnix)) {
        ShowLapsedInvite();
        return;
    }
    if (const auto& toasts = _toasts.TryGet()) {
        toasts->ShowLocalizedToast("Multiplayer/pa_failed_accept_invite", "Failed to accept invite", 0.f, ToastOrder);
    }
}

// An expiry of zero or less is treated as none and does not lapse. The second of expiry itself
// already counts as lapsed.
bool InvitesNotificationService::HasLapsed(std::int64_t expiresUnix) const {
    return expiresUnix > 0 && GetNakamaServerAlignedTimestamp() >= expiresUnix;
}

void InvitesNotificationService::ShowLapsedInvite() {
    if (const auto& toasts = _toasts.TryGet()) {
        toasts->ShowLocalizedToast("Multiplayer/pa_invite_expired", "That invite has expired. Ask for a new one!", 0.f,
                                   ToastOrder);
    }
}

void InvitesNotificationService::OnInviteLapsed(Backend::RoomInvitesIncomingInvite invite) {
    if (const auto& banners = _liveNotifications.TryGet()) {
        // The inviter's banner goes too, as its buttons would answer an invite that has run out.
        banners->DismissForUser(IdOf(invite.Inviter));
    }
    ShowLapsedInvite();
}

void InvitesNotificationService::OnMyInviteLapsed(Backend::RoomInvitesOutgoingInvite invite) {
    const auto& party = _partyMode.TryGet();
    const auto& banners = _liveNotifications.TryGet();
    // One for a room that the player has left since says nothing of the party at hand.
    if (!party || !banners || invite.RoomId != party->PartyRoom()) {
        return;
    }
    banners->Show(BannerAbout(invite.Invitee, "Multiplayer/pa_notif_unanswered", AcceptedBannerSeconds));
}

void InvitesNotificationService::OnJoinRequestLapsed(Backend::RoomInvitesIncomingJoinRequest request) {
    const auto& party = _partyMode.TryGet();
    const auto& banners = _liveNotifications.TryGet();
    // A requester who is in the party already got in some other way, so the lapse is not worth a
    // banner.
    if (!party || !banners || request.RoomId != party->PartyRoom() || IsInParty(IdOf(request.Requester))) {
        return;
    }
    // The dismissal has to come first: the new banner carries the same TargetUserId and could be
    // dismissed along with the old one.
    banners->DismissForUser(IdOf(request.Requester));
    banners->Show(BannerAbout(request.Requester, "Multiplayer/pa_join_request_lapsed", AcceptedBannerSeconds));
}

void InvitesNotificationService::OnMyJoinRequestLapsed(Backend::RoomInvitesOutgoingJoinRequest request) {
    if (const auto& banners = _liveNotifications.TryGet()) {
        banners->Show(BannerAbout(request.Friend, "Multiplayer/pa_join_request_unanswered", AcceptedBannerSeconds));
    }
}

// Prefers the friend record's name to the one in the event, then falls back to the generic word.
// Player is set only for a friend, but TargetUserId is set in either case, so that the banner can
// be tied to the user.
NotificationRequest InvitesNotificationService::BannerAbout(const std::optional<Backend::PlayerData>& player,
                                                            std::string_view term, float seconds) const {
    const std::string userId = IdOf(player);
    const auto& friends = _friendsService.TryGet();
    const Backend::Friend* entry = friends ? friends->GetFriend(userId) : nullptr;
    const std::string name =
        (entry ? NameOf(entry->Player) : std::nullopt).value_or(NameOf(player).value_or(Someone()));
    NotificationRequest banner(NotificationTextHelper::FormatLocalized(term, name), seconds);
    if (entry) {
        banner.Player = *entry;
    }
    banner.TargetUserId = userId;
    return banner;
}

void InvitesNotificationService::OnFailedToSendInvite() {
    const auto& toasts = _toasts.TryGet();
    if (!toasts) {
        return;
    }
    // An outage known to ServerAway has its own wording; other failures get the text about busy
    // servers.
    if (ServerAway::IsAway()) {
        toasts->ShowLocalizedToast(ServerAway::ToastTerm(), ServerAway::Toast(), 0.f, ToastOrder);
        return;
    }
    toasts->ShowLocalizedToast("Multiplayer/pa_server_unavailable", "Servers are busy! Try again.", 0.f, ToastOrder);
}

// The time controller counts only once it is synced. Until then TrustedTime serves, so the result
// may differ from the server's clock.
std::int64_t InvitesNotificationService::GetNakamaServerAlignedTimestamp() const {
    if (const auto& clock = _timeController.TryGet(); clock && clock->IsSynced()) {
        return clock->UtcNow().ToUnixSeconds();
    }
    return TrustedTime::Timestamp();
}

// Moves an expiry from the server's clock to that of TrustedTime by adding the seconds left to the
// latter's present time. Created at 1000, expiring at 1060, with the server at 1020, an invite has
// 40 seconds left; with TrustedTime at 1015 the result is 1055.
std::int64_t InvitesNotificationService::CalculateAdjustedExpireTime(std::int64_t createdUnix,
                                                                     std::int64_t expiresUnix) const {
    const std::int64_t serverNow = GetNakamaServerAlignedTimestamp();
    // The full lifetime caps the result when the clock lags behind the creation time: at 990 the
    // difference is 70, but 60 is used. After the expiry the floor gives 0, so the result is the
    // present and not a past time.
    const std::int64_t remaining =
        std::max<std::int64_t>(0, std::min(expiresUnix - serverNow, expiresUnix - createdUnix));
    return remaining + TrustedTime::Timestamp();
}

} // namespace Corvel
