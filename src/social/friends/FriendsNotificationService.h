#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/friends/FriendsCache.h"

#include <set>
#include <string>

namespace Corvel {

class FriendsService;
class GameFlowController;
class LiveNotificationService;
class ModalDialog;
class NakamaPlayerService;
class NakamaService;
class PartyModeService;
class ToastController;
class UIController;
class UIScreenView;

/// Turns what happens among friends into banners and toasts, and carries out an opened invitation link: redeem it,
/// send a request, or say that they are friends already.
class FriendsNotificationService final : public AsyncService {
public:
    void OnServiceInitialize() override;

    /// A banner for every incoming request still waiting; none is queued twice.
    void ShowPendingRequests();
    void OnFriendInviteReceived(Friend entry);
    void OnInviteLinkOpened(FriendInviteLinkData invite);
    void OpenFriendsList();
    Task<> OpenPartyInvitesWhenReady(CancellationToken token);
    bool CanOpenPartyInvites() const;
    bool IsNakamaServiceReady() const;

private:
    void OnDispose() override;
    Task<> HandleInviteLink(FriendInviteLinkData invite, CancellationToken token);
    Task<> HandleInviteLinkSteps(FriendInviteLinkData invite, CancellationToken token);
    void OnScreenOpened(const Handle<UIScreenView>& screen);
    void OnFriendRequestSent(std::string friendId);
    void OnFriendRequestAccepted(Friend entry);
    void OnRejectedFriendRequest(Friend entry);
    void OnFailedToSendFriendRequest();
    void OnMyFriendRequestRejected(Friend entry);
    void OnFriendRemoved(Friend entry);
    void OnFriendAdded(Friend entry);
    void OnFriendOnline(Friend entry);
    /// Says that the opened link was used; `requestSent` when its owner has been sent a friend request instead.
    void ShowLinkSpentNotice(bool requestSent);
    void ShowBanner(const char* key, const Friend& entry, float idleSeconds, bool showStatus);
    void AskForNotificationPermission();

    CachedService<FriendsService> _friendsService;
    CachedService<GameFlowController> _gameFlow;
    CachedService<LiveNotificationService> _liveNotifications;
    CachedService<NakamaPlayerService> _playerService;
    CachedService<NakamaService> _nakamaService;
    CachedService<PartyModeService> _partyService;
    CachedService<ToastController> _toasts;
    CachedService<UIController> _ui;
    std::set<std::string> _handlingInviteIds;
    /// The notice of a spent link, while it stands.
    Handle<ModalDialog> _linkSpentNotice;
    bool _isOpeningPartyInvites = false;
};

} // namespace Corvel
