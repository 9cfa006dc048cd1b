#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/async/AsyncWatcher.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/friends/FriendListConfig.h"
#include "social/friends/FriendsAnalyticsReporter.h"
#include "social/friends/FriendsCache.h"
#include "social/friends/FriendsPresenceTracker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

class DeepLinkService;
class FriendsDebugMenu;
class FriendsInviteLinkHandler;
class GameFlowController;
class ITimeController;
class LanguageManager;
class NakamaService;

namespace Backend {
class CorvelFriendsService;
}

/// The game's one owner of the player's friends and friend requests on the backend. It caches the list, fetches it
/// again now and then, turns each new list into events for the screens, and builds and redeems invitation links.
/// Nothing here reports an error to its caller: failures are logged, and only the caller's own cancellation ends an
/// operation early.
class FriendsService final : public AsyncBehaviour, public IService, public IDebuggable {
public:
    static constexpr std::int64_t InviteLinkRefreshMarginSeconds = 60;

    Event<Friend> OnFriendRequestReceived;
    Event<Friend> OnFriendRequestAccepted;
    Event<Friend> OnMyFriendRequestRejected;
    Event<std::string> OnFriendRequestSent;
    Event<> OnFailedToSendFriendRequest;
    Event<Friend> OnFriendAdded;
    Event<Friend> OnFriendRemoved;
    Event<Friend> OnRejectedFriendRequest;
    Event<Friend> OnFriendOnline;
    Event<Friend> OnFriendOffline;
    Event<> OnFriendsListUpdated;
    Event<FriendInviteLinkData> OnInviteLinkOpened;

    FriendsService();
    ~FriendsService() override;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    // Served from the cache, never from the network.
    const FriendsMap& Friends() const { return _cache.Friends(); }
    const Friend* GetFriend(const std::string& friendId) const { return _cache.TryGetFriend(friendId); }
    const std::vector<Friend>& IncomingRequests() const { return _cache.IncomingRequests(); }
    const std::vector<Friend>& OutgoingRequests() const { return _cache.OutgoingRequests(); }
    const std::vector<Friend>& OnlineFriends() const { return _cache.OnlineFriends(); }
    const std::vector<Friend>& OfflineFriends() const { return _cache.OfflineFriends(); }
    int TotalFriendsCount() const { return _cache.TotalFriendsCount(); }
    int TotalRequestsCount() const { return _cache.TotalRequestsCount(); }
    bool IsFriendsListLoaded() const { return _cache.IsInitialized(); }
    bool IsAnsweringRequest(const std::string& friendId) const { return _answeringRequestIds.contains(friendId); }
    bool CanReceiveOfflineInvite(const std::string& friendId) const;
    const FriendListConfig& Config() const { return _config; }

    /// Completes once the fetch is applied or dropped; a cancellation is swallowed too.
    Task<> UpdateFriendsList(CancellationToken token);
    /// True once the backend has taken it.
    Task<bool> SendFriendRequest(std::string friendId, CancellationToken token, Backend::FriendMetadata payload);
    Task<> AcceptFriendRequest(std::string friendId, CancellationToken token);
    void DeclineFriendRequest(const std::string& friendId, CancellationToken token = {});
    void RemoveFriend(const std::string& friendId, CancellationToken token = {});
    Task<> CancelFriendRequestAsync(std::string friendId);

    // How often the list is fetched.
    void SetFrequentRefreshRate(bool updateNow);
    void SetCustomRefreshInterval(float interval, bool refreshNow);
    void ResetRefreshInterval();
    float RefreshInterval() const { return _refreshScheduler.RefreshInterval(); }

    // Invitation links.
    std::string PlainInviteLink() const;
    std::string InviteLink() const;
    bool IsInviteLinkFresh() const;
    void PrefetchInviteLink();
    Task<std::string> GetInviteLinkAsync(CancellationToken token);
    Task<std::string> CreateInviteLinkAsync(CancellationToken token);
    /// What came of an opened link's token.
    enum class LinkRedeem : std::uint8_t {
        /// The link's owner and this player are friends now.
        Redeemed,
        /// The backend no longer takes the token: it was used, or it ran out.
        Spent,
        /// It could not be asked, or said no for another reason.
        Failed,
    };
    Task<LinkRedeem> TryRedeemInviteLinkAsync(std::string inviteToken, CancellationToken token);

private:
    void OnDispose() override;
    void OnNakamaStarted();
    Task<> StartPeriodicFriendsRefresh();
    /// True when the backend took the answer. Keeps the id among those being answered meanwhile.
    Task<bool> AnswerRequestAsync(std::string friendId, bool accept, CancellationToken token);
    Task<> DeclineFriendRequestAsync(std::string friendId, CancellationToken token);
    Task<> RemoveFriendAsync(std::string friendId, CancellationToken token);

    void MarkLocalChange() { _lastLocalChangeSyncRequest = _syncRequestCount; }
    /// After the backend took a decline or a removal: the entry as it was, if it was cached.
    std::optional<Friend> DropAfterLocalChange(const std::string& friendId);
    void ApplyFriendsSnapshot(std::vector<Friend> friends);
    void TriggerFriendUpdate(const Friend& entry, std::optional<FriendStatus> previousStatus);
    void HandleRemovedFriend(const Friend& removedFriend);
    bool CancelOutdatedRequests();
    bool ApplyPresenceTransitions();
    void WarmUpNameFonts();
    void ForwardInviteLinkOpened(FriendInviteLinkData invite);
    /// The next link asked for carries a new token: a shared one works for one friend only.
    void ForgetSpentInviteLink();
    std::int64_t NowUnixSeconds() const;
    bool IsSessionReady() const;
    /// Throws when the package has no friends client.
    const Backend::CorvelFriendsService& Client() const;
    static bool IsInMatch(const GameFlowController& flow);

    CachedService<NakamaService> _nakamaService;
    CachedService<ITimeController> _time;
    CachedService<GameFlowController> _gameFlow;
    CachedService<DeepLinkService> _deepLinks;
    CachedService<LanguageManager> _languages;
    std::shared_ptr<Backend::CorvelFriendsService> _friendsNakamaService;
    FriendListConfig _config;
    FriendsCache _cache;
    std::set<std::string> _answeringRequestIds;
    const Backend::FriendMetadata _autoAddPayload{{"source", "invite_link_auto"}};
    std::int32_t _syncRequestCount = 0;
    std::int32_t _lastAppliedSyncRequest = 0;
    std::int32_t _lastLocalChangeSyncRequest = 0;
    FriendsPushPermissionCache _pushPermissionCache;
    FriendsPresenceTracker _presenceTracker;
    FriendsRefreshScheduler _refreshScheduler;
    FriendsAnalyticsReporter _analytics;
    std::unique_ptr<FriendsDebugMenu> _debugMenu;
    Ref<FriendsInviteLinkHandler> _inviteLinkHandler;
    std::optional<std::string> _inviteLink;
    std::int64_t _inviteLinkExpiresAtUnix = 0;
    AsyncWatcher _mainWatcher;
    bool _isSubscribedToSession = false;
};

} // namespace Corvel
