/*
 * Turns friend events into banners and toasts, and runs the steps of an opened invitation link.
 * Incoming requests reach their banner through one method, whether an event, a list update or an
 * opened screen brought them, and that method drops repeats, so the scan can run at will. A link
 * is a coroutine that waits for the session, then reports an existing friendship, redeems the
 * token, or falls back to a plain friend request. A set of user ids and a flag keep the same work
 * from running twice at once.
 */
#include "social/friends/FriendsNotificationService.h"

#include "appservices/notifications/NotificationPermissionService.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/GameplayController.h"
#include "online/lobby/NotificationTextHelper.h"
#include "online/lobby/PartyScreenView.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "social/FriendsListPopupView.h"
#include "social/deeplinks/DeepLinkService.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/ModalDialog.h"

namespace Corvel {
namespace {

constexpr float FriendEventSeconds = 4.f;
constexpr float FriendOnlineSeconds = 2.f;
constexpr float PermissionDelaySeconds = 1.5f;

// The existence check comes first because the configuration is read through the manager; before
// there is one, friends count as not usable.
bool CanUseFriends() {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().CanUseFriends();
}

// Without a player or a display name the id stands in, and that is empty for an entry with no
// player.
std::string NameOf(const Friend& entry) {
    return entry.Player && entry.Player->DisplayName ? *entry.Player->DisplayName : IdOf(entry);
}

} // namespace

void FriendsNotificationService::OnServiceInitialize() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendOnline.Subscribe(this, &FriendsNotificationService::OnFriendOnline);
        friends->OnFriendRequestReceived.Subscribe(this, &FriendsNotificationService::OnFriendInviteReceived);
        friends->OnFriendRequestSent.Subscribe(this, &FriendsNotificationService::OnFriendRequestSent);
        friends->OnFriendRequestAccepted.Subscribe(this, &FriendsNotificationService::OnFriendRequestAccepted);
        friends->OnFailedToSendFriendRequest.Subscribe(this, &FriendsNotificationService::OnFailedToSendFriendRequest);
        friends->OnFriendAdded.Subscribe(this, &FriendsNotificationService::OnFriendAdded);
        friends->OnFriendRemoved.Subscribe(this, &FriendsNotificationService::OnFriendRemoved);
        friends->OnMyFriendRequestRejected.Subscribe(this, &FriendsNotificationService::OnMyFriendRequestRejected);
        friends->OnRejectedFriendRequest.Subscribe(this, &FriendsNotificationService::OnRejectedFriendRequest);
        friends->OnInviteLinkOpened.Subscribe(this, &FriendsNotificationService::OnInviteLinkOpened);
        friends->OnFriendsListUpdated.Subscribe(this, &FriendsNotificationService::ShowPendingRequests);
    }
    if (const auto& ui = _ui.TryGet()) {
        ui->ScreenOpened.Subscribe(this, &FriendsNotificationService::OnScreenOpened);
    }
    // Requests that were in the list before the subscriptions above raised no event here, so they
    // are looked up once by hand.
    ShowPendingRequests();
}

// Mirrors OnServiceInitialize: an event subscribed there needs its line here too.
void FriendsNotificationService::OnDispose() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendOnline.UnsubscribeAll(this);
        friends->OnFriendRequestReceived.UnsubscribeAll(this);
        friends->OnFriendRequestSent.UnsubscribeAll(this);
        friends->OnFriendRequestAccepted.UnsubscribeAll(this);
        friends->OnFailedToSendFriendRequest.UnsubscribeAll(this);
        friends->OnFriendAdded.UnsubscribeAll(this);
        friends->OnFriendRemoved.UnsubscribeAll(this);
        friends->OnMyFriendRequestRejected.UnsubscribeAll(this);
        friends->OnRejectedFriendRequest.UnsubscribeAll(this);
        friends->OnInviteLinkOpened.UnsubscribeAll(this);
        friends->OnFriendsListUpdated.UnsubscribeAll(this);
    }
    if (const auto& ui = _ui.TryGet()) {
        ui->ScreenOpened.UnsubscribeAll(this);
    }
}

void FriendsNotificationService::OnScreenOpened(const Handle<UIScreenView>& screen) {
    // A screen that suppresses notifications loses nothing: the requests stay in the list, and the
    // next screen that allows them runs the scan again.
    if (screen && !screen->SuppressLiveNotifications()) {
        ShowPendingRequests();
    }
}

void FriendsNotificationService::ShowPendingRequests() {
    const auto& friends = _friendsService.TryGet();
    if (!friends) {
        return;
    }
    // The requests are copied out first because handling one may decline it, and a successful
    // decline removes the entry from the very map this loop walks.
    std::vector<Friend> incoming;
    for (const auto& [id, entry] : friends->Friends()) {
        if (entry.Status == FriendStatus::IncomingRequest) {
            incoming.push_back(entry);
        }
    }
    for (Friend& entry : incoming) {
        OnFriendInviteReceived(std::move(entry));
    }
}

void FriendsNotificationService::OnFriendInviteReceived(Friend entry) {
    const auto& friends = _friendsService.TryGet();
    const auto& banners = _liveNotifications.TryGet();
    if (!friends) {
        return;
    }
    const std::string id = IdOf(entry);
    // With friends switched off, the request is declined on the server and not just hidden, or it
    // would stay pending with nobody to answer it.
    if (!CanUseFriends()) {
        friends->DeclineFriendRequest(id);
        return;
    }
    // The scan meets the same request again on each list update. While an answer is on its way the
    // entry still reads as incoming, so the status alone would bring the question back.
    if (!banners || friends->IsAnsweringRequest(id) || banners->HasNotificationForUser(id)) {
        return;
    }
    NotificationRequest request(NotificationTextHelper::FormatLocalized("Multiplayer/fl_invite_accept", NameOf(entry)),
                                -1.f);
    request.Player = entry;
    request.TargetUserId = id;
    const Handle<FriendsService> service = friends;
    // The actions run long after this call has returned, so they hold their own copies of the
    // handle and the id, and test the handle when pressed.
    request.ConfirmAction = [service, id] {
        if (service) {
            service->AcceptFriendRequest(id, {}).Forget();
        }
    };
    request.CancelAction = [service, id] {
        if (service) {
            service->DeclineFriendRequest(id);
        }
    };
    // Answered elsewhere (a link of ours redeemed, another device, a withdrawn request), the question goes at once.
    request.StillAsks = [service, id] {
        // An entry that has left the list counts as answered, just like one whose status moved on,
        // for example from IncomingRequest to Friend.
        const Friend* entry = service ? service->GetFriend(id) : nullptr;
        return entry && entry->Status == FriendStatus::IncomingRequest;
    };
    banners->Show(std::move(request));
}

void FriendsNotificationService::ShowBanner(const char* key, const Friend& entry, float idleSeconds, bool showStatus) {
    const auto& banners = _liveNotifications.TryGet();
    if (!banners) {
        return;
    }
    NotificationRequest request(NotificationTextHelper::FormatLocalized(key, NameOf(entry)), idleSeconds);
    request.Player = entry;
    request.ShowPlayerStatus = showStatus;
    request.TargetUserId = IdOf(entry);
    // The string_view compares the text of the key; comparing the two pointers would compare
    // addresses. The other banners get no tap action here.
    if (std::string_view(key) == "Multiplayer/fl_friend_added") {
        request.TapAction = WhileAlive(this, [this] { OpenFriendsList(); });
    }
    banners->Show(std::move(request));
}

void FriendsNotificationService::OnFriendRequestSent(std::string /*friendId*/) {
    if (const auto& toasts = _toasts.TryGet()) {
        toasts->ShowLocalizedToast("Multiplayer/fl_invite_sent", "Invite sent", 0.f,
                                   ToastController::DefaultOrderInLayer);
    }
    AskForNotificationPermission();
}

// Only takes the question down. The service raises OnFriendAdded right after this event, and that
// shows the new banner; in the reverse order the dismissal could hit the new banner, which carries
// the same user id.
void FriendsNotificationService::OnFriendRequestAccepted(Friend entry) {
    if (const auto& banners = _liveNotifications.TryGet()) {
        banners->DismissForUser(IdOf(entry));
    }
    AskForNotificationPermission();
}

// The player declined this one personally, so the question goes and no further message follows.
void FriendsNotificationService::OnRejectedFriendRequest(Friend entry) {
    if (const auto& banners = _liveNotifications.TryGet()) {
        banners->DismissForUser(IdOf(entry));
    }
}

void FriendsNotificationService::OnFailedToSendFriendRequest() {
    if (const auto& toasts = _toasts.TryGet()) {
        toasts->ShowLocalizedToast("Multiplayer/fl_invite_failed_to_send", "Failed to send invite", 0.f,
                                   ToastController::DefaultOrderInLayer);
    }
}

// The entry is the request as it last stood, since it has already left the list when this event
// comes.
void FriendsNotificationService::OnMyFriendRequestRejected(Friend entry) {
    ShowBanner("Multiplayer/fl_my_invite_rejected", entry, FriendEventSeconds, true);
}

void FriendsNotificationService::OnFriendRemoved(Friend entry) {
    ShowBanner("Multiplayer/fl_friend_removed", entry, FriendEventSeconds, true);
}

void FriendsNotificationService::OnFriendAdded(Friend entry) {
    ShowBanner("Multiplayer/fl_friend_added", entry, FriendEventSeconds, true);
}

void FriendsNotificationService::OnFriendOnline(Friend entry) {
    ShowBanner("Multiplayer/fl_online_notif", entry, FriendOnlineSeconds, true);
}

void FriendsNotificationService::AskForNotificationPermission() {
    if (const auto permission = ServiceController::TryGet<NotificationPermissionService>()) {
        permission->TryRequestAuthorizationDelayed(PermissionDelaySeconds, {}).Forget();
    }
}

void FriendsNotificationService::OpenFriendsList() {
    const auto& ui = _ui.TryGet();
    if (!ui) {
        return;
    }
    const FriendsListPopupData data(FriendsListPopupData::OpenMode::FriendsManagement, "notification", true);
    ui->OpenPopup<FriendsListPopupView>(LifetimeToken(), data, {.Origin = UINavigationOrigin::Home}).Forget();
}

// Invitation links

void FriendsNotificationService::OnInviteLinkOpened(FriendInviteLinkData invite) {
    HandleInviteLink(std::move(invite), LifetimeToken()).Forget();
}

void FriendsNotificationService::ShowLinkSpentNotice(bool requestSent) {
    // A second spent link says the same: the notice that stands already tells it, and one is answered at a time.
    if (_linkSpentNotice) {
        return;
    }
    const char* message = requestSent ? "Multiplayer/fl_link_spent_request_sent" : "Multiplayer/fl_link_spent";
    // The handle is not cleared anywhere in this class, so the test above relies on it reading
    // empty once the dialog is gone.
    _linkSpentNotice = ModalDialog::Show({.Title = Localization::Translate("Multiplayer/fl_link_spent_title"),
                                          .Message = Localization::Translate(message),
                                          .Art = "world",
                                          .Choices = {{"Ok", Localization::Translate("Server/Ok")}}});
}

bool FriendsNotificationService::IsNakamaServiceReady() const {
    return _nakamaService.TryGet() && _nakamaService->IsReady();
}

// Lets one link per user id through at a time. If the same link is opened twice while the session
// is still starting, the second insert fails and that call ends. Links of different users run side
// by side.
Task<> FriendsNotificationService::HandleInviteLink(FriendInviteLinkData invite, CancellationToken token) {
    if (!CanUseFriends()) {
        co_return;
    }
    const std::string userId = invite.UserId;
    if (!_handlingInviteIds.insert(userId).second) {
        co_return;
    }
    try {
        co_await HandleInviteLinkSteps(std::move(invite), std::move(token));
    } catch (...) {
        // Cancellation arrives as an exception too, and an id left in the set would make every
        // later link of that user end at the insert.
        _handlingInviteIds.erase(userId);
        throw;
    }
    _handlingInviteIds.erase(userId);
}

Task<> FriendsNotificationService::HandleInviteLinkSteps(FriendInviteLinkData invite, CancellationToken token) {
    // SendFriendRequest gives up at once without a ready session, so a link that started the game
    // has to wait here.
    co_await WaitUntil([this] { return IsNakamaServiceReady(); }, token);
    const std::string friendId = invite.UserId;
    const auto& friends = _friendsService.TryGet();
    if (!friends) {
        co_return;
    }
    // Tested before the redeem, so that a link between friends does not use up its token. The
    // pointer leads into the cache and must not be kept across a co_await, as a new list may
    // replace the entry.
    if (const Friend* known = friends->GetFriend(friendId); known && known->Status == FriendStatus::Friend) {
        ShowBanner("Multiplayer/fl_already_friend", *known, FriendEventSeconds, false);
        if (invite.HasToken()) {
            OpenPartyInvitesWhenReady(token).Forget();
        }
        co_return;
    }
    // A link without a token skips the redeem and counts as failed, which leads it to the plain
    // request below.
    const FriendsService::LinkRedeem redeemed = invite.HasToken()
                                                    ? co_await friends->TryRedeemInviteLinkAsync(*invite.Token, token)
                                                    : FriendsService::LinkRedeem::Failed;
    // The wait for the lobby may last a whole match, so it is detached: this coroutine can end and
    // free the user id for another link.
    if (redeemed == FriendsService::LinkRedeem::Redeemed) {
        OpenPartyInvitesWhenReady(token).Forget();
        co_return;
    }
    const bool spent = redeemed == FriendsService::LinkRedeem::Spent;
    if (spent) {
        // The player opened the link to become friends, and would otherwise wait for a friendship that does not
        // come: the match waits while the notice is read.
        DeepLinkService::HoldTheMatch();
    }
    // A spent link still names its owner, who is asked instead; the notice then says so, not to ask for a new link.
    const auto& players = _playerService.TryGet();
    // The lookup comes before the request so that only an existing player is asked. Without the
    // player service the owner stays empty and nothing is sent.
    const std::optional<Backend::PlayerData> owner =
        players ? co_await players->GetPlayerData(friendId) : std::optional<Backend::PlayerData>();
    // The friends service is fetched again because it may have gone during the lookup. The source
    // travels with the request and is what analytics later reports.
    const bool asked =
        owner && !owner->Id.empty() && _friendsService.TryGet() &&
        co_await _friendsService->SendFriendRequest(friendId, LifetimeToken(), {{"source", "invite_link"}});
    // Only a spent link gets the dialog. In the other cases the toasts for a sent or failed
    // request are the answer.
    if (spent) {
        ShowLinkSpentNotice(asked);
    }
}

// This is polled by a waiting coroutine, so each missing service or screen means not yet, and not
// an error.
bool FriendsNotificationService::CanOpenPartyInvites() const {
    const auto& party = _partyService.TryGet();
    const auto& flow = _gameFlow.TryGet();
    if (!party || !flow) {
        return false;
    }
    // The cast gives null for a mode that is not a GameplayController, and then the invites wait
    // as they do during a match.
    const auto* gameplay =
        flow->CurrentGameMode() ? dynamic_cast<GameplayController*>(&*flow->CurrentGameMode()) : nullptr;
    if (!gameplay || gameplay->IsInGame()) {
        return false;
    }
    const auto& ui = _ui.TryGet();
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    return screen && !screen->SuppressLiveNotifications() && !party->InteractionsBlocked();
}

Task<> FriendsNotificationService::OpenPartyInvitesWhenReady(CancellationToken token) {
    // The exchange sets the flag and reads its old value in one step: a second caller finds true
    // and leaves, since the first is still waiting and will open the invites for both.
    if (std::exchange(_isOpeningPartyInvites, true)) {
        co_return;
    }
    try {
        co_await WaitUntil([this] { return CanOpenPartyInvites(); }, token);
        // CanOpenPartyInvites has just found both services, so they are used without a test. With
        // no room a lobby is opened with its invites. In a room the invites open only from the
        // unlocked party screen with no friends popup over it; otherwise nothing happens.
        if (_partyService->PartyRoom().empty()) {
            _partyService->OpenLobby(/*openInvites=*/true);
        } else if (const auto lobby = _ui->TryGetCurrentScreen<PartyScreenView>();
                   lobby && !lobby->IsLocked() && !_ui->TryGetOpenPopup<FriendsListPopupView>()) {
            lobby->OpenPartyInvites();
        }
    } catch (...) {
        // Reset on cancellation as well, or the invites could not be opened again for the life of
        // the service.
        _isOpeningPartyInvites = false;
        throw;
    }
    _isOpeningPartyInvites = false;
}

} // namespace Corvel
