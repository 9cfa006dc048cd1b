#pragma once

#include "backend/services/game/RoomInvitesSnapshot.h"
#include "core/async/AsyncService.h"
#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "online/lobby/invites/OfflineInviteCooldown.h"
#include "online/lobby/invites/PeerVersionCompatibilityChecker.h"
#include "online/lobby/invites/RoomInvitesCache.h"
#include "social/friends/FriendListConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

namespace Backend {
class CorvelRoomInvitesService;
enum class RoomInviteAckResult;
enum class RoomInvitesDecision;
struct Friend;
} // namespace Backend

class AppLifecycleService;
class FCMService;
class FriendsService;
class GameFlowController;
class NakamaService;
struct PushMessage;

/// A host's note that a friend whose join request it accepted is on the way into the room.
struct JoiningMarker {
    /// Unscaled seconds.
    float ExpiresAt = 0.f;
    std::int64_t RequestCreatedUnix = 0;

    bool IsActive() const;
    bool WasCreatedBy(const Backend::RoomInvitesIncomingJoinRequest& request) const {
        return RequestCreatedUnix == request.CreatedUnix;
    }
};

/// The player's side of party invitations and join requests, and the only caller of the backend's invitations. It
/// keeps the four lists the backend holds for the player, refreshed now and then and faster while a screen that shows
/// them is open, turns their changes into events, and sends, answers, withdraws and kicks, each behind a check that
/// the other player's game can share the room.
class RoomInviteService final : public AsyncService {
public:
    static constexpr float JoiningTimeout = 15.f;
    /// An invitation to a friend in a match waits for the match to end.
    static constexpr std::int64_t DeferredInviteTtl = 300;

    RoomInviteService();
    explicit RoomInviteService(RoomInvitesConfig config);
    ~RoomInviteService() override;

    Event<Backend::RoomInvitesIncomingInvite> OnInviteReceived;
    Event<Backend::RoomInvitesIncomingInvite> OnIncomingInviteAccepted;
    Event<Backend::RoomInvitesIncomingInvite, Backend::RoomInviteAckResult> OnFailedToAcceptIncomingInvite;
    Event<Backend::RoomInvitesOutgoingInvite> OnFriendAcceptedMyInvite;
    Event<Backend::RoomInvitesOutgoingInvite> OnFriendRejectedMyInvite;
    /// An invitation that ran out with no answer, the player's own or a friend's to the player.
    Event<Backend::RoomInvitesIncomingInvite> OnInviteLapsed;
    Event<Backend::RoomInvitesOutgoingInvite> OnMyInviteLapsed;
    Event<Backend::RoomInvitesIncomingJoinRequest> OnJoinRequestLapsed;
    Event<Backend::RoomInvitesOutgoingJoinRequest> OnMyJoinRequestLapsed;
    Event<> OnFailedToSendInvite;
    Event<Backend::RoomInvitesIncomingJoinRequest> OnJoinRequestReceived;
    Event<Backend::RoomInvitesOutgoingJoinRequest> OnJoinRequestAccepted;
    Event<Backend::RoomInvitesOutgoingJoinRequest> OnJoinRequestRejected;
    /// Anything that a screen shows of the lists or of what is pending may have changed.
    Event<> OnInvitesListUpdated;

    /// Every send fails after its local steps, to try the failure path.
    bool DebugFailSendInvite = false;

    void OnServiceInitialize() override;

    // The lists, as last refreshed and changed locally since.
    std::vector<Backend::RoomInvitesIncomingInvite>& IncomingInvites() { return _cache.IncomingInvites; }
    const std::vector<Backend::RoomInvitesOutgoingInvite>& OutgoingInvites() const { return _cache.OutgoingInvites; }
    const std::vector<Backend::RoomInvitesIncomingJoinRequest>& IncomingJoinRequests() const {
        return _cache.IncomingJoinRequests;
    }
    const std::vector<Backend::RoomInvitesOutgoingJoinRequest>& OutgoingJoinRequests() const {
        return _cache.OutgoingJoinRequests;
    }
    int InviteTtl() const { return _config.InviteTtl; }
    /// The invitation to that room still waiting for an answer, if there is one.
    std::optional<Backend::RoomInvitesIncomingInvite> PendingInviteTo(const std::string& roomId) const;
    bool IsBackendReady() const;
    bool IsRefreshDue() const;
    bool IsInvitePending(const std::string& userId, const std::string& roomId) const;
    bool IsJoining(const std::string& userId) const;
    bool IsOfflineCooldownActive(const std::string& userId) const;
    bool IsFriendOffline(const std::string& userId) const;
    bool IsFriendPlaying(const std::string& userId) const;

    // Invitations received.
    /// False when it was refused, failed, or the inviter's game cannot join this one.
    Task<bool> AcceptInvite(Backend::RoomInvitesIncomingInvite invite);
    Task<> RejectInvite(Backend::RoomInvitesIncomingInvite invite);
    /// Rejects it unless it is being accepted or was answered already.
    void RejectIfUnanswered(const Backend::RoomInvitesIncomingInvite& invite);

    // Sending, withdrawing, kicking.
    Task<> SendInvite(std::string friendId, std::string region, std::string roomId, bool isCurrentHost);
    Task<> SendInvites(std::vector<std::string> friends, std::string region, std::string roomId, bool isHost,
                       std::int64_t ttlSeconds, bool deferred);
    /// Invitations of friends who were in a match stay.
    Task<> CancelAllPendingInvites(std::string roomId);
    Task<> KickPlayer(std::string userId, std::string roomId);
    void NotifySendFailed();

    // Join requests.
    Task<> RequestJoinParty(std::string hostUserId, std::string roomId);
    Task<> AcceptJoinRequest(Backend::RoomInvitesIncomingJoinRequest request);
    Task<> RejectJoinRequest(Backend::RoomInvitesIncomingJoinRequest request, Backend::RoomInvitesDecision decision);
    void ClearJoining(const std::string& userId);

    // Refreshing.
    Task<> UpdateInvites(CancellationToken token);
    void SetFrequentRefreshRate(bool updateNow);
    void ResetRefreshInterval();
    void SetCustomRefreshInterval(float interval, bool refreshNow);
    /// The wait between looks that was asked for.
    float RefreshInterval() const { return _refreshInterval; }
    /// The wait until the next look: the one asked for, or shorter where no push calls one in.
    float EffectiveRefreshInterval() const;
    void ScheduleNextRefresh(float delay);

    // Versions and cooldowns.
    Task<PeerVersionCompatibility> ForceCheckPeerVersion(std::string userId);
    void ShowIncompatiblePopup(PeerVersionCompatibility result);
    void ClearOfflineInviteCooldowns();

private:
    void OnDispose() override;
    void OnBackendStarted();
    void OnFriendsListUpdated();
    void OnFriendOnline(Backend::Friend entry);
    void OnPauseChanged(bool paused);
    void OnForegroundPushReceived(PushMessage message);
    Task<> StartPeriodicRefresh();
    bool IsPartyModeEnabled() const;
    std::optional<Backend::PlayerData> FriendRecord(const std::string& userId) const;

    void RaiseUpdateEvents(const RoomInvitesCacheUpdateResult& update);
    bool PruneAnsweredSends(int appliedSyncId);
    bool PruneExpiredJoining();

    /// The friends whose game can play with this one; with none, the player is told why.
    std::vector<std::string> CompatibleFriends(const std::vector<std::string>& friends,
                                               const std::map<std::string, PeerVersionCompatibility>& versions);
    /// The sent invitations, pending, as the list shows them until the service's answer.
    void ListPendingInvites(const std::vector<std::string>& userIds, const std::string& roomId,
                            std::int64_t ttlSeconds);
    Task<> CancelInvitesInOtherRooms(std::vector<std::string> inviteeIds, std::string roomId);
    int WithdrawalsOf(std::string_view roomId) const;
    void MarkInvitesSent(const std::vector<std::string>& userIds);
    void MarkDeferredInvites(const std::vector<std::string>& userIds, bool deferred);
    void StartOfflineCooldowns(const std::vector<std::string>& sentUserIds);

    bool IsDuplicateAccept(const Backend::RoomInvitesIncomingJoinRequest& request) const;
    void ClearOwnJoining(const Backend::RoomInvitesIncomingJoinRequest& request);
    void RemoveOutgoingJoinRequests(const std::string& roomId, const std::string& hostUserId);
    void SettleAcceptedInvite(const Backend::RoomInvitesIncomingInvite& invite);
    /// Shows the request as pending until the host answers or it expires.
    void ListOutgoingJoinRequest(const std::string& hostUserId, const std::string& roomId);
    void RemoveIncomingJoinRequests(const std::string& roomId, const std::string& requesterId);

    float _refreshInterval = 0.f;
    float _nextRefreshTime = 0.f;
    CachedService<NakamaService> _nakamaService;
    CachedService<FriendsService> _friendsService;
    CachedService<GameFlowController> _gameFlowController;
    CachedService<AppLifecycleService> _appLifecycle;
    CachedService<FCMService> _fcmService;
    std::shared_ptr<Backend::CorvelRoomInvitesService> _roomInvitesNakamaService;
    Ref<PeerVersionCompatibilityChecker> _versionChecker;
    std::unique_ptr<OfflineInviteCooldown> _invitesCooldown;
    std::map<std::string, JoiningMarker, std::less<>> _joiningRequesters;
    AsyncWatcher _refreshWatcher;
    RoomInvitesConfig _config;
    int _syncRequestCount = 0;
    int _lastAppliedSyncRequest = 0;
    std::map<std::string, int, std::less<>> _unansweredSends;
    std::set<std::string, std::less<>> _deferredInvitees;
    std::set<std::string, std::less<>> _acceptsInFlight;
    /// How often each room's pending invitations were withdrawn: a send that sees its room's count move on the way
    /// was withdrawn with them.
    std::map<std::string, int, std::less<>> _withdrawals;
    RoomInvitesCache _cache;
};

} // namespace Corvel
