/*
 * Keeps the player's room invitations and join requests in step with the backend, and carries out
 * the player's own actions on them. A loop that starts with the session syncs a snapshot into the
 * cache, and the differences found there go out as events. Most actions change the cache first and
 * ask the server afterwards, so the lists react at once and a later sync settles them. Short-lived
 * marks beside the cache, for unanswered sends, joining players and offline cooldowns, cover what
 * a snapshot may not show yet.
 */
#include "online/lobby/RoomInviteService.h"

#include "appservices/notifications/FCMService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelRoomInvitesService.h"
#include "backend/services/push/FcmService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/time/TrustedTime.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/IGameModeController.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/friends/FriendsService.h"
#include "social/player/PlayerActivityService.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Corvel {
namespace {

using Backend::InvitationStatus;

constexpr std::string_view JoinPartyAction = "join_party";

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::Nakama);
}

void Error(std::string_view message) {
    VandorLogger::LogError(message, LogCategory::Nakama);
}

/// A withdrawal that the server could not be asked for is ordinary trouble while it is away; any other is a fault.
void ReportCancelFailure() {
    NakamaErrorReporting::Report("[RoomInvites] Failed to cancel invites: " + Log::Describe(std::current_exception()),
                                 std::current_exception(), LogCategory::Nakama);
}

const std::string& IdOrEmpty(const std::optional<Backend::PlayerData>& player) {
    // The static gives the returned reference something lasting to refer to when there is no
    // player; a temporary string would be gone before the caller read it.
    static const std::string None;
    return player ? player->Id : None;
}

bool Is(const std::optional<Backend::PlayerData>& player, std::string_view userId) {
    return player && player->Id == userId;
}

std::string AcceptKey(const Backend::RoomInvitesIncomingInvite& invite) {
    // Room and inviter together name an invitation, the same pair that SameInvite compares: room
    // "r1" from player "u7" gives "r1:u7". Without an inviter the part after the colon is empty.
    return invite.RoomId + ":" + IdOrEmpty(invite.Inviter);
}

bool SameInvite(const Backend::RoomInvitesIncomingInvite& a, const Backend::RoomInvitesIncomingInvite& b) {
    // Status and times do not count, so a copy taken before a sync still matches the entry that
    // the sync put in its place. Two entries without an inviter match when their rooms do.
    return a.RoomId == b.RoomId && IdOrEmpty(a.Inviter) == IdOrEmpty(b.Inviter);
}

/// The backend's calls fail as the missing client would, so that each operation takes its own failure path.
const Backend::CorvelRoomInvitesService& Client(const std::shared_ptr<Backend::CorvelRoomInvitesService>& service) {
    if (!service) {
        throw std::logic_error("Corvel room invites client is not available.");
    }
    return *service;
}

} // namespace

bool JoiningMarker::IsActive() const {
    // Unscaled time lets the marker run out at the same pace whatever the game's time scale. At
    // exactly ExpiresAt it is no longer active, the same bound that PruneExpiredJoining removes
    // by.
    return Time::UnscaledNow() < ExpiresAt;
}

RoomInviteService::RoomInviteService() : RoomInviteService(RoomInvitesConfig::Load()) {}

RoomInviteService::RoomInviteService(RoomInvitesConfig config) : _config(config) {}

RoomInviteService::~RoomInviteService() = default;

void RoomInviteService::OnServiceInitialize() {
    _versionChecker = MakeRef<PeerVersionCompatibilityChecker>(_config.FriendsAppVersionCacheTtl, LifetimeToken());
    _versionChecker->PrewarmCompatibilityConfig();
    _invitesCooldown = std::make_unique<OfflineInviteCooldown>();
    _refreshInterval = _config.DefaultRefreshInterval;
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.Subscribe(this, &RoomInviteService::OnFriendsListUpdated);
        friends->OnFriendOnline.Subscribe(this, &RoomInviteService::OnFriendOnline);
    }
    if (const auto& lifecycle = _appLifecycle.TryGet()) {
        lifecycle->OnPauseChanged.Subscribe(this, &RoomInviteService::OnPauseChanged);
    }
    if (const auto& push = _fcmService.TryGet()) {
        push->OnForegroundPushReceived.Subscribe(this, &RoomInviteService::OnForegroundPushReceived);
    }
    _roomInvitesNakamaService = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelRoomInvitesService>();
    // A missing client is logged and the service still starts. Later operations fail through
    // Client, each in its own failure path.
    if (!_roomInvitesNakamaService) {
        Error("[RoomInvites] Failed to get Nakama room invites service. Invites will not work.");
    }
    if (const auto& nakama = _nakamaService.TryGet()) {
        nakama->OnInitialized.Subscribe(this, &RoomInviteService::OnBackendStarted);
        // The backend may have left its initializing state before this service subscribed, and the
        // event would then not come for it. Subscribing first and checking the state afterwards
        // covers both cases.
        if (nakama->State() != NakamaSessionState::Initializing) {
            OnBackendStarted();
        }
    }
}

void RoomInviteService::OnDispose() {
    _refreshWatcher.Dispose();
    // The publishers can outlive this service, so the subscriptions made in OnServiceInitialize
    // are taken back here. Each publisher is first checked for or looked up again, since at
    // shutdown it may have gone already.
    if (ServiceController::IsRegistered<FriendsService>()) {
        if (const auto& friends = _friendsService.TryGet()) {
            friends->OnFriendsListUpdated.UnsubscribeAll(this);
            friends->OnFriendOnline.UnsubscribeAll(this);
        }
    }
    if (const auto lifecycle = ServiceController::TryGet<AppLifecycleService>()) {
        lifecycle->OnPauseChanged.UnsubscribeAll(this);
    }
    if (const auto push = ServiceController::TryGet<FCMService>()) {
        push->OnForegroundPushReceived.UnsubscribeAll(this);
    }
    if (const auto nakama = ServiceController::TryGet<NakamaService>()) {
        nakama->OnInitialized.UnsubscribeAll(this);
    }
}

bool RoomInviteService::IsPartyModeEnabled() const {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.IsEnabled();
}

void RoomInviteService::OnBackendStarted() {
    if (const auto& nakama = _nakamaService.TryGet()) {
        // One start is enough: a later raise of the event would otherwise restart the refresh
        // loop.
        nakama->OnInitialized.Unsubscribe(this, &RoomInviteService::OnBackendStarted);
    }
    if (IsPartyModeEnabled()) {
        StartPeriodicRefresh().Forget();
    }
}

void RoomInviteService::OnFriendsListUpdated() {
    // Starts the loop late if party mode was still off when the backend started. The watcher check
    // keeps ordinary updates of the friends list from restarting a loop that already runs.
    if (!_refreshWatcher.IsInitialized() && IsPartyModeEnabled()) {
        StartPeriodicRefresh().Forget();
    }
}

void RoomInviteService::OnFriendOnline(Backend::Friend entry) {
    // IsInvitePending counts a running cooldown as pending, so listeners must hear when one ends
    // early. Nothing is raised if ClearCooldown returns false.
    if (_invitesCooldown && entry.Player && _invitesCooldown->ClearCooldown(entry.Player->Id)) {
        OnInvitesListUpdated.Raise();
    }
}

void RoomInviteService::OnPauseChanged(bool paused) {
    if (!paused) {
        // Makes the refresh due now, which ends the wait at the bottom of the loop in
        // StartPeriodicRefresh. No sync is started from here, so the loop keeps setting the pace,
        // and its check for a running match still applies.
        _nextRefreshTime = Time::UnscaledNow();
    }
}

void RoomInviteService::OnForegroundPushReceived(PushMessage message) {
    if (message.Action == JoinPartyAction) {
        _nextRefreshTime = Time::UnscaledNow();
    }
}

// Reading.

bool RoomInviteService::IsBackendReady() const {
    const auto& nakama = _nakamaService.TryGet();
    return nakama && nakama->IsReady();
}

bool RoomInviteService::IsRefreshDue() const {
    return Time::UnscaledNow() >= _nextRefreshTime;
}

bool RoomInviteService::IsInvitePending(const std::string& userId, const std::string& roomId) const {
    // A send that no sync has answered yet and a join under way count for whichever room is asked
    // about; the cached entries below are matched by room.
    if (_unansweredSends.contains(userId) || IsJoining(userId)) {
        return true;
    }
    const bool listed = std::ranges::any_of(_cache.OutgoingInvites, [&](const Backend::RoomInvitesOutgoingInvite& e) {
        return e.Status == InvitationStatus::Pending && e.RoomId == roomId && Is(e.Invitee, userId);
    });
    return listed || IsOfflineCooldownActive(userId);
}

bool RoomInviteService::IsJoining(const std::string& userId) const {
    const auto marker = _joiningRequesters.find(userId);
    return marker != _joiningRequesters.end() && marker->second.IsActive();
}

bool RoomInviteService::IsOfflineCooldownActive(const std::string& userId) const {
    // The cooldown counts only while the friend is offline. A friend seen online can be invited
    // again even before OnFriendOnline has cleared the entry.
    return _invitesCooldown && IsFriendOffline(userId) && _invitesCooldown->IsOnCooldown(userId);
}

std::optional<Backend::PlayerData> RoomInviteService::FriendRecord(const std::string& userId) const {
    const auto& friends = _friendsService.TryGet();
    const Backend::Friend* entry = friends ? friends->GetFriend(userId) : nullptr;
    return entry ? entry->Player : std::nullopt;
}

bool RoomInviteService::IsFriendOffline(const std::string& userId) const {
    return PlayerActivityService::GetFriendStatus(FriendRecord(userId)).Type == PlayerActivityType::Offline;
}

bool RoomInviteService::IsFriendPlaying(const std::string& userId) const {
    return PlayerActivityService::GetFriendStatus(FriendRecord(userId)).Type == PlayerActivityType::Playing;
}

// Refreshing.

Task<> RoomInviteService::UpdateInvites(CancellationToken token) {
    if (!IsBackendReady()) {
        Warn("[RoomInvites] UpdateInvites early-exit because IsReady=false");
        co_return;
    }
    // Answers can arrive out of order, because the loop and SendInvites may both have a sync under
    // way. If request 5 has been applied and the answer to 4 comes in after it, 4 < 5 drops the
    // older snapshot, which would otherwise undo the newer one.
    const int requestId = ++_syncRequestCount;
    try {
        Backend::RoomInvitesSnapshot snapshot = co_await Client(_roomInvitesNakamaService).SyncAsync(token);
        // The call may still return a snapshot after its token was cancelled. Throwing here keeps
        // that snapshot out of the cache.
        if (token.IsCancelled()) {
            throw OperationCancelled();
        }
        if (requestId < _lastAppliedSyncRequest) {
            co_return;
        }
        _lastAppliedSyncRequest = requestId;
        const RoomInvitesCacheUpdateResult& update = _cache.Apply(std::move(snapshot), TrustedTime::Timestamp());
        // Copied before the events go out, because `update` refers to the cache's own result,
        // which a handler's call can cause to be overwritten.
        const bool anyChange = update.AnyChange;
        RaiseUpdateEvents(update);
        const bool prunedSends = PruneAnsweredSends(requestId);
        const bool prunedJoining = PruneExpiredJoining();
        // One event covers the snapshot's changes and both prunes. The prunes ran into variables
        // beforehand, since calling them inside this condition would skip the second whenever the
        // first returned true.
        if (prunedSends || prunedJoining || anyChange) {
            OnInvitesListUpdated.Raise();
        }
    } catch (const OperationCancelled&) {
        // Cancellation goes on to the caller, where it ends the refresh loop. Any other failure is
        // reported below and swallowed, so the loop lives on and asks again at its next turn.
        throw;
    } catch (...) {
        NakamaErrorReporting::Report("[RoomInvites] Failed to get invites: " + Log::Describe(std::current_exception()),
                                     std::current_exception(), LogCategory::Nakama);
    }
}

void RoomInviteService::RaiseUpdateEvents(const RoomInvitesCacheUpdateResult& update) {
    // Handlers may call back in, and the next Apply reuses the result: raise from copies.
    const RoomInvitesCacheUpdateResult events = update;
    for (const auto& invite : events.ReceivedInvites) {
        OnInviteReceived.Raise(invite);
    }
    for (const auto& invite : events.AcceptedByFriend) {
        OnFriendAcceptedMyInvite.Raise(invite);
    }
    for (const auto& invite : events.RejectedByFriend) {
        Warn(fmt::format("[RoomInvites] Invite rejected by {} for room {}",
                         invite.Invitee ? invite.Invitee->Id : "unknown", invite.RoomId));
        OnFriendRejectedMyInvite.Raise(invite);
    }
    for (const auto& invite : events.LapsedInvites) {
        OnInviteLapsed.Raise(invite);
    }
    for (const auto& invite : events.LapsedOutgoingInvites) {
        OnMyInviteLapsed.Raise(invite);
    }
    for (const auto& request : events.LapsedJoinRequests) {
        OnJoinRequestLapsed.Raise(request);
    }
    for (const auto& request : events.LapsedOutgoingJoinRequests) {
        OnMyJoinRequestLapsed.Raise(request);
    }
    for (const auto& request : events.ReceivedJoinRequests) {
        OnJoinRequestReceived.Raise(request);
    }
    if (events.AcceptedJoinRequest) {
        OnJoinRequestAccepted.Raise(*events.AcceptedJoinRequest);
    }
    for (const auto& request : events.RejectedJoinRequests) {
        OnJoinRequestRejected.Raise(request);
    }
}

bool RoomInviteService::PruneAnsweredSends(int appliedSyncId) {
    // A sync can answer a send only if it was requested after it. A send marked with 7 survives
    // the answer to sync 7, which was already numbered by then, and goes with the answer to sync
    // 8, as 7 < 8.
    return std::erase_if(_unansweredSends, [&](const auto& entry) { return entry.second < appliedSyncId; }) > 0;
}

bool RoomInviteService::PruneExpiredJoining() {
    const float now = Time::UnscaledNow();
    return std::erase_if(_joiningRequesters, [&](const auto& entry) { return entry.second.ExpiresAt <= now; }) > 0;
}

Task<> RoomInviteService::StartPeriodicRefresh() {
    const CancellationToken token = _refreshWatcher.InitTokenSource(LifetimeToken());
    try {
        while (!token.IsCancelled()) {
            // Offline there is nobody to ask: the loop waits for the session, and asks as soon as it is there.
            co_await Wait::Until([this] { return IsBackendReady(); }, token);
            // Scheduled before the sync, so that a push, a resume or a caller who wants an update
            // while it runs can still bring the time forward. Scheduled afterwards, it would
            // overwrite their request.
            ScheduleNextRefresh(EffectiveRefreshInterval());
            const auto& flow = _gameFlowController.TryGet();
            // During a match the turn passes without a sync, yet the next one is scheduled all the
            // same. After the match the loop goes on at its next due time, with nothing needed to
            // restart it.
            const bool inMatch = flow && flow->CurrentGameMode() && flow->CurrentGameMode()->IsInGame();
            if (!inMatch) {
                co_await UpdateInvites(token);
            }
            co_await Wait::Until([this] { return IsRefreshDue(); }, token);
        }
    } catch (const OperationCancelled&) {
        // Restarted, or the service has gone.
    }
}

float RoomInviteService::EffectiveRefreshInterval() const {
    // Without a push to call it in at once, an invite that lives seconds is only met by looking often.
    const auto push = Backend::CorvelNakamaPackage::TryGet<Backend::FcmService>();
    if (push && push->IsReady()) {
        return _refreshInterval;
    }
    // Without push the configured value is an upper limit, and a shorter interval stays: with a
    // limit of 5, an interval of 30 becomes 5 and an interval of 2 remains 2.
    return std::min(_refreshInterval, _config.RefreshIntervalWithoutPush);
}

void RoomInviteService::SetFrequentRefreshRate(bool updateNow) {
    // Without `updateNow` the wait that already runs keeps its old end, and the new interval
    // counts from the loop's next turn. ResetRefreshInterval works that way too.
    _refreshInterval = _config.FrequentUpdatesInterval;
    if (updateNow) {
        _nextRefreshTime = Time::UnscaledNow();
    }
}

void RoomInviteService::ResetRefreshInterval() {
    _refreshInterval = _config.DefaultRefreshInterval;
}

void RoomInviteService::SetCustomRefreshInterval(float interval, bool refreshNow) {
    _refreshInterval = interval;
    if (refreshNow) {
        _nextRefreshTime = Time::UnscaledNow();
    }
}

void RoomInviteService::ScheduleNextRefresh(float delay) {
    _nextRefreshTime = Time::UnscaledNow() + delay;
}

// Invitations received.

Task<bool> RoomInviteService::AcceptInvite(Backend::RoomInvitesIncomingInvite invite) {
    if (!IsPartyModeEnabled()) {
        Warn(fmt::format("[RoomInvites] Invite for room {} not accepted: party mode is off", invite.RoomId));
        // Raised here as well, so that listeners who follow the accept learn that it has ended.
        // The invitation itself stays in the cache.
        OnFailedToAcceptIncomingInvite.Raise(invite, Backend::RoomInviteAckResult::NotFound);
        co_return false;
    }
    const std::string key = AcceptKey(invite);
    // The mark is for RejectIfUnanswered: while the version check and the server call are awaited,
    // a banner that hides must not turn down the invitation that is just being accepted.
    _acceptsInFlight.insert(key);
    // Takes the mark away on every way out of the coroutine, early returns and exceptions
    // included. A key left behind would keep RejectIfUnanswered from ever turning down that
    // invitation.
    struct InFlight {
        std::set<std::string, std::less<>>& Keys;
        std::string Key;
        ~InFlight() { Keys.erase(Key); }
    } inFlight{_acceptsInFlight, key};
    const std::string inviterId = IdOrEmpty(invite.Inviter);
    bool failed = false;
    try {
        // Bypasses the version cache and waits for the compatibility config, so the accept rests
        // on a fresh answer. Anything but Compatible, Unknown included, turns the invitation down.
        const PeerVersionCompatibility version =
            co_await _versionChecker->CheckPeer(inviterId, /*useCache=*/false, /*waitForCompatibilityConfig=*/true);
        if (version != PeerVersionCompatibility::Compatible) {
            Warn(fmt::format("[RoomInvites] Inviter {} has incompatible version ({})", inviterId, Enum::Name(version)));
            ShowIncompatiblePopup(version);
            RejectInvite(invite).Forget();
            co_return false;
        }
        const Backend::RoomInviteAckResult answer =
            co_await Client(_roomInvitesNakamaService)
                .AckInvitationAsync(invite.RoomId, inviterId, Backend::RoomInvitesDecision::Accept, LifetimeToken());
        if (answer != Backend::RoomInviteAckResult::Success) {
            Warn(fmt::format("[RoomInvites] The server did not take the accept of the invite for room {}: {}",
                             invite.RoomId, Enum::Name(answer)));
            OnFailedToAcceptIncomingInvite.Raise(invite, answer);
            co_return false;
        }
        SettleAcceptedInvite(invite);
        co_return true;
    } catch (const OperationCancelled&) {
        throw;
    } catch (...) {
        Error("[RoomInvites] Failed to accept invite: " + Log::Describe(std::current_exception()));
        failed = true;
    }
    if (failed) {
        // An exception carries no answer from the server, so listeners get NotFound, the same
        // value as with party mode off.
        OnFailedToAcceptIncomingInvite.Raise(invite, Backend::RoomInviteAckResult::NotFound);
    }
    co_return false;
}

/// Turns down every other invitation and takes the accepted one off the list.
void RoomInviteService::SettleAcceptedInvite(const Backend::RoomInvitesIncomingInvite& invite) {
    // The others are copied out first, because RejectInvite erases entries from the very list that
    // is being searched.
    std::vector<Backend::RoomInvitesIncomingInvite> others;
    std::ranges::copy_if(_cache.IncomingInvites, std::back_inserter(others),
                         [&](const auto& other) { return !SameInvite(other, invite); });
    for (const auto& other : others) {
        RejectInvite(other).Forget();
    }
    MultiplayerTrackingHelper::TrackRoomInviteAccepted();
    std::erase_if(_cache.IncomingInvites, [&](const auto& entry) { return SameInvite(entry, invite); });
    OnInvitesListUpdated.Raise();
    OnIncomingInviteAccepted.Raise(invite);
}

Task<> RoomInviteService::RejectInvite(Backend::RoomInvitesIncomingInvite invite) {
    // The entry leaves the list before the server is asked, so the player sees the refusal at
    // once. A failed call is logged and the entry is not put back here; what the server still
    // holds is left to the next sync.
    std::erase_if(_cache.IncomingInvites, [&](const auto& entry) { return SameInvite(entry, invite); });
    OnInvitesListUpdated.Raise();
    try {
        co_await Client(_roomInvitesNakamaService)
            .AckInvitationAsync(invite.RoomId, IdOrEmpty(invite.Inviter), Backend::RoomInvitesDecision::Reject,
                                LifetimeToken());
    } catch (const OperationCancelled&) {
        // The service has gone.
    } catch (...) {
        Error("[RoomInvites] Failed to reject invite: " + Log::Describe(std::current_exception()));
    }
}

void RoomInviteService::RejectIfUnanswered(const Backend::RoomInvitesIncomingInvite& invite) {
    // A banner still up as the game closes hides unanswered, after the backend's channel has gone: the invitation is
    // left to run out on the server.
    if (_acceptsInFlight.contains(AcceptKey(invite)) || Application::IsQuitting()) {
        return;
    }
    // The caller's copy may be old, so the cache decides. An invitation that is no longer listed,
    // or no longer pending, gets no second answer.
    const bool pending = std::ranges::any_of(_cache.IncomingInvites, [&](const auto& entry) {
        return SameInvite(entry, invite) && entry.Status == InvitationStatus::Pending;
    });
    if (pending) {
        RejectInvite(invite).Forget();
    }
}

// Sending, withdrawing, kicking.

Task<> RoomInviteService::SendInvite(std::string friendId, std::string region, std::string roomId, bool isCurrentHost) {
    if (const auto& friends = _friendsService.TryGet()) {
        // Brings the friend's activity up to date first, because it decides what is sent. A friend
        // in a match gets the deferred lifetime, and an invitation that CancelAllPendingInvites
        // leaves standing; anyone else gets the ordinary InviteTtl.
        co_await friends->UpdateFriendsList(LifetimeToken());
    }
    const bool deferred = IsFriendPlaying(friendId);
    const std::int64_t lifetime = deferred ? DeferredInviteTtl : _config.InviteTtl;
    co_await SendInvites({friendId}, std::move(region), std::move(roomId), isCurrentHost, lifetime, deferred);
}

std::vector<std::string>
RoomInviteService::CompatibleFriends(const std::vector<std::string>& friends,
                                     const std::map<std::string, PeerVersionCompatibility>& versions) {
    std::vector<std::string> compatibleFriends;
    bool hasFriendsWithHigherVersion = false;
    for (const std::string& id : friends) {
        switch (versions.at(id)) {
        case PeerVersionCompatibility::Compatible:
        // A friend with an older game is still invited. One with a newer game, or with an unknown
        // version, is left out.
        case PeerVersionCompatibility::PeerOutdated:
            compatibleFriends.push_back(id);
            break;
        case PeerVersionCompatibility::LocalOutdated:
            hasFriendsWithHigherVersion = true;
            break;
        case PeerVersionCompatibility::Unknown:
            break;
        }
    }
    // The popup appears only when nobody is left to invite. A single friend gets the reason that
    // applies to them. Among several, one with a newer game is enough to name the local version:
    // LocalOutdated and Unknown together show LocalOutdated.
    if (compatibleFriends.empty()) {
        if (friends.size() == 1) {
            ShowIncompatiblePopup(versions.at(friends.front()));
        } else {
            ShowIncompatiblePopup(hasFriendsWithHigherVersion ? PeerVersionCompatibility::LocalOutdated
                                                              : PeerVersionCompatibility::Unknown);
        }
        Warn("[RoomInvites] No compatible friends to invite");
    }
    return compatibleFriends;
}

void RoomInviteService::ListPendingInvites(const std::vector<std::string>& userIds, const std::string& roomId,
                                           std::int64_t ttlSeconds) {
    const std::int64_t now = TrustedTime::Timestamp();
    for (const std::string& id : userIds) {
        // An invitee who is already listed for this room is set back to pending, so that a
        // repeated send does not add a second entry for the same pair.
        const auto listed = std::ranges::find_if(
            _cache.OutgoingInvites, [&](const auto& entry) { return entry.RoomId == roomId && Is(entry.Invitee, id); });
        if (listed != _cache.OutgoingInvites.end()) {
            listed->Status = InvitationStatus::Pending;
            continue;
        }
        Backend::RoomInvitesOutgoingInvite entry;
        entry.Invitee = FriendRecord(id);
        entry.RoomId = roomId;
        entry.Status = InvitationStatus::Pending;
        entry.CreatedUnix = now;
        entry.ExpiresUnix = now + ttlSeconds;
        _cache.OutgoingInvites.push_back(std::move(entry));
    }
    OnInvitesListUpdated.Raise();
}

Task<> RoomInviteService::SendInvites(std::vector<std::string> friends, std::string region, std::string roomId,
                                      bool isHost, std::int64_t ttlSeconds, bool deferred) {
    // The test holds for an empty string too, so "" and "  " are both turned away before anything
    // is listed or sent.
    if (std::ranges::all_of(roomId, [](unsigned char c) { return std::isspace(c) != 0; })) {
        Warn("[RoomInvites] Skipping send invites because roomId is empty.");
        NotifySendFailed();
        co_return;
    }
    // The lobby may close while the friends' versions are checked: its room's invitations are withdrawn then, and a
    // send still on its way goes with them. Invitations of friends in a match stay, as the withdrawal leaves them.
    const int withdrawals = WithdrawalsOf(roomId);
    // Compares counts, so that withdrawals from before this send do not block it. If the room had
    // 2 at the start, a withdrawal during one of the waits makes it 3, and 3 != 2 stops the send;
    // with 2 still there it goes on.
    const auto withdrawn = [&] { return !deferred && WithdrawalsOf(roomId) != withdrawals; };
    try {
        const auto versions = co_await _versionChecker->CheckPeers(friends);
        const std::vector<std::string> compatibleFriends = CompatibleFriends(friends, versions);
        // CompatibleFriends has already shown the reason, and nothing has been listed yet. The
        // send therefore ends without a failure event and without the sync at the bottom.
        if (compatibleFriends.empty()) {
            co_return;
        }
        co_await CancelInvitesInOtherRooms(compatibleFriends, roomId);
        // Asked after the last wait before listing. Without this check, invitations for a room
        // that has just been withdrawn would appear in the list and go out to the server.
        if (withdrawn()) {
            Warn("[RoomInvites] Skipping send invites because the room's invitations were withdrawn.");
            co_return;
        }
        // Listed before the server answers, so that the friends show as invited at once. If the
        // send fails, the entries are not taken out here but left to the sync at the end, which
        // runs after success and failure alike.
        ListPendingInvites(compatibleFriends, roomId, ttlSeconds);
        if (DebugFailSendInvite) {
            throw std::runtime_error("[RoomInvites] Debug forced send failure");
        }
        const Backend::RoomInvitesSendResult answer =
            co_await Client(_roomInvitesNakamaService)
                .SendInvitesAsync(roomId, compatibleFriends, region, ttlSeconds, LifetimeToken());
        if (answer != Backend::RoomInvitesSendResult::InviteSuccess) {
            Error(fmt::format("[RoomInvites] Failed to send invites: {}", Enum::Name(answer)));
            OnFailedToSendInvite.Raise();
        } else if (withdrawn()) {
            // The withdrawal came while the send was under way, so its own cancel call may have
            // reached the server before these invitations did. They are cancelled once more, by
            // this send's list of friends.
            co_await Client(_roomInvitesNakamaService).CancelInvitesAsync(roomId, compatibleFriends, LifetimeToken());
        } else {
            MultiplayerTrackingHelper::TrackRoomInviteSent(isHost);
            StartOfflineCooldowns(compatibleFriends);
            // Must come before the UpdateInvites below. With the counter at 7 the sends are marked
            // 7 and that sync takes number 8, so its answer clears them. Marked afterwards they
            // would carry 8 and outlast it.
            MarkInvitesSent(compatibleFriends);
            MarkDeferredInvites(compatibleFriends, deferred);
        }
    } catch (const OperationCancelled&) {
        throw;
    } catch (...) {
        Error(fmt::format("[RoomInvites] Failed to send invites: {}", Log::Describe(std::current_exception())));
        OnFailedToSendInvite.Raise();
    }
    UpdateInvites(LifetimeToken()).Forget();
}

void RoomInviteService::StartOfflineCooldowns(const std::vector<std::string>& sentUserIds) {
    for (const std::string& id : sentUserIds) {
        // Runs only after the server has taken the invitations, so a failed send leaves an offline
        // friend free to be invited again at once.
        if (IsFriendOffline(id)) {
            _invitesCooldown->StartCooldown(id);
        }
    }
}

void RoomInviteService::MarkInvitesSent(const std::vector<std::string>& userIds) {
    for (const std::string& id : userIds) {
        _unansweredSends[id] = _syncRequestCount;
    }
}

void RoomInviteService::MarkDeferredInvites(const std::vector<std::string>& userIds, bool deferred) {
    for (const std::string& id : userIds) {
        // The latest send decides. A friend first invited during a match and later invited as
        // usual leaves the set, so that CancelAllPendingInvites withdraws the new invitation
        // again.
        if (deferred) {
            _deferredInvitees.insert(id);
        } else {
            _deferredInvitees.erase(id);
        }
    }
}

Task<> RoomInviteService::CancelInvitesInOtherRooms(std::vector<std::string> inviteeIds, std::string roomId) {
    // Works on copies, because each server call below is awaited and a sync can replace the cached
    // list in the meantime. The friends keep their pending invitations to `roomId`; those to other
    // rooms are withdrawn.
    std::vector<Backend::RoomInvitesOutgoingInvite> stale;
    std::ranges::copy_if(_cache.OutgoingInvites, std::back_inserter(stale), [&](const auto& entry) {
        return entry.Status == InvitationStatus::Pending && entry.RoomId != roomId && entry.Invitee &&
               std::ranges::find(inviteeIds, entry.Invitee->Id) != inviteeIds.end();
    });
    for (const auto& entry : stale) {
        // Looked up afresh for each entry, with status and creation time included. An invitation
        // to the same friend and room that was made during an earlier wait is thus not removed in
        // place of the stale one.
        const auto listed = std::ranges::find_if(_cache.OutgoingInvites, [&](const auto& other) {
            return other.RoomId == entry.RoomId && Is(other.Invitee, entry.Invitee->Id) &&
                   other.Status == entry.Status && other.CreatedUnix == entry.CreatedUnix;
        });
        if (listed != _cache.OutgoingInvites.end()) {
            _cache.OutgoingInvites.erase(listed);
        }
        try {
            co_await Client(_roomInvitesNakamaService)
                .CancelInvitesAsync(entry.RoomId, {entry.Invitee->Id}, LifetimeToken());
        } catch (const OperationCancelled&) {
            throw;
        } catch (...) {
            // A failed cancel stops neither the remaining ones nor the send that waits for this
            // method. Cancellation does stop both.
            ReportCancelFailure();
        }
    }
}

int RoomInviteService::WithdrawalsOf(std::string_view roomId) const {
    const auto found = _withdrawals.find(roomId);
    return found == _withdrawals.end() ? 0 : found->second;
}

Task<> RoomInviteService::CancelAllPendingInvites(std::string roomId) {
    // Counted before any wait or early return, so that a SendInvites under way notices the
    // withdrawal even if the server is not asked.
    ++_withdrawals[roomId];
    _joiningRequesters.clear();
    std::vector<std::string> ids;
    auto& outgoing = _cache.OutgoingInvites;
    // Runs from the back, so that an erase shifts only entries that were already visited. `invite`
    // refers into the vector, which is why the id is copied out before its entry is erased.
    for (auto entry = outgoing.size(); entry-- > 0;) {
        const auto& invite = outgoing[entry];
        if (invite.RoomId == roomId && invite.Invitee && !_deferredInvitees.contains(invite.Invitee->Id)) {
            ids.push_back(invite.Invitee->Id);
            outgoing.erase(outgoing.begin() + static_cast<std::ptrdiff_t>(entry));
        }
    }
    // With no server the invitations never left this game. Signed out, the backend cannot be told, and what it holds
    // stays out until it expires; the local removals stand.
    if (!NakamaService::IsServerConfigured()) {
        co_return;
    }
    if (const auto& nakama = _nakamaService.TryGet(); !nakama || !nakama->IsReady()) {
        Warn("[RoomInvites] CancelAllPendingInvites skipped because IsReady=false");
        co_return;
    }
    try {
        co_await Client(_roomInvitesNakamaService).CancelInvitesAsync(roomId, ids, LifetimeToken());
    } catch (const OperationCancelled&) {
        throw;
    } catch (...) {
        ReportCancelFailure();
    }
}

Task<> RoomInviteService::KickPlayer(std::string userId, std::string roomId) {
    try {
        co_await Client(_roomInvitesNakamaService).KickPlayerAsync(roomId, userId, _config.InviteTtl, LifetimeToken());
    } catch (const OperationCancelled&) {
        throw;
    } catch (...) {
        ReportCancelFailure();
        co_return;
    }
    // Unlike a rejection, the entry leaves the list only after the server call has gone through. A
    // failed kick returns above and keeps it listed.
    std::erase_if(_cache.OutgoingInvites,
                  [&](const auto& entry) { return entry.RoomId == roomId && Is(entry.Invitee, userId); });
    OnInvitesListUpdated.Raise();
}

void RoomInviteService::NotifySendFailed() {
    OnFailedToSendInvite.Raise();
    OnInvitesListUpdated.Raise();
}

// Join requests.

void RoomInviteService::RemoveOutgoingJoinRequests(const std::string& roomId, const std::string& hostUserId) {
    std::erase_if(_cache.OutgoingJoinRequests,
                  [&](const auto& entry) { return entry.RoomId == roomId && Is(entry.Friend, hostUserId); });
}

void RoomInviteService::RemoveIncomingJoinRequests(const std::string& roomId, const std::string& requesterId) {
    std::erase_if(_cache.IncomingJoinRequests,
                  [&](const auto& entry) { return entry.RoomId == roomId && Is(entry.Requester, requesterId); });
}

Task<> RoomInviteService::RequestJoinParty(std::string hostUserId, std::string roomId) {
    bool failed = false;
    try {
        // A pending invitation to the same room makes a request needless, so it is accepted
        // instead. PendingInviteTo returns a copy, which stays valid while the accept changes the
        // cached list.
        if (const std::optional<Backend::RoomInvitesIncomingInvite> invited = PendingInviteTo(roomId)) {
            const Backend::RoomInvitesIncomingInvite invite = *invited;
            if (!co_await AcceptInvite(invite)) {
                // An invitation that could not be accepted is taken off the list. Until a sync
                // lists it again, the next attempt then sends a join request and does not repeat
                // the failed accept.
                std::erase_if(_cache.IncomingInvites, [&](const auto& entry) { return SameInvite(entry, invite); });
                OnInvitesListUpdated.Raise();
            }
            co_return;
        }
        const PeerVersionCompatibility version =
            co_await _versionChecker->CheckPeer(hostUserId, /*useCache=*/true, /*waitForCompatibilityConfig=*/false);
        // A host with an older game passes here, although AcceptInvite would refuse such an
        // inviter. The cached version is enough for asking, as AcceptJoinRequest makes a fresh
        // check before it lets anybody in.
        if (version == PeerVersionCompatibility::LocalOutdated || version == PeerVersionCompatibility::Unknown) {
            Warn(fmt::format("[RoomInvites] Host {} has incompatible version ({})", hostUserId, Enum::Name(version)));
            ShowIncompatiblePopup(version);
            co_return;
        }
        // Listed before the call, so that the request shows at once. A refusal by the server and
        // an exception both take it out again.
        ListOutgoingJoinRequest(hostUserId, roomId);
        const Backend::RoomInvitesSendResult answer =
            co_await Client(_roomInvitesNakamaService)
                .RequestJoinAsync(roomId, hostUserId, _config.InviteTtl, LifetimeToken());
        if (answer != Backend::RoomInvitesSendResult::InviteSuccess) {
            RemoveOutgoingJoinRequests(roomId, hostUserId);
            OnInvitesListUpdated.Raise();
            Warn(fmt::format("[RoomInvites] Join request failed: {}", Enum::Name(answer)));
        } else {
            MultiplayerTrackingHelper::TrackJoinRequestSent();
        }
    } catch (const OperationCancelled&) {
        co_return;
    } catch (...) {
        Error("[RoomInvites] Failed to request join: " + Log::Describe(std::current_exception()));
        failed = true;
    }
    if (failed) {
        RemoveOutgoingJoinRequests(roomId, hostUserId);
        OnInvitesListUpdated.Raise();
    }
}

std::optional<Backend::RoomInvitesIncomingInvite> RoomInviteService::PendingInviteTo(const std::string& roomId) const {
    const auto invite = std::ranges::find_if(_cache.IncomingInvites, [&](const auto& candidate) {
        return candidate.RoomId == roomId && candidate.Status == InvitationStatus::Pending;
    });
    return invite == _cache.IncomingInvites.end() ? std::nullopt : std::optional(*invite);
}

void RoomInviteService::ListOutgoingJoinRequest(const std::string& hostUserId, const std::string& roomId) {
    const std::int64_t now = TrustedTime::Timestamp();
    Backend::RoomInvitesOutgoingJoinRequest request;
    request.Friend = FriendRecord(hostUserId);
    request.RoomId = roomId;
    request.Status = InvitationStatus::Pending;
    request.CreatedUnix = now;
    request.ExpiresUnix = now + _config.InviteTtl;
    _cache.OutgoingJoinRequests.push_back(std::move(request));
    OnInvitesListUpdated.Raise();
}

bool RoomInviteService::IsDuplicateAccept(const Backend::RoomInvitesIncomingJoinRequest& request) const {
    const auto marker = _joiningRequesters.find(IdOrEmpty(request.Requester));
    // Only the same request counts as a duplicate while its marker is active. A newer request from
    // the same player, or the same one after the marker has run out, is handled anew.
    return marker != _joiningRequesters.end() && marker->second.IsActive() && marker->second.WasCreatedBy(request);
}

void RoomInviteService::ClearOwnJoining(const Backend::RoomInvitesIncomingJoinRequest& request) {
    const std::string& requesterId = IdOrEmpty(request.Requester);
    const auto marker = _joiningRequesters.find(requesterId);
    // The marker may by now belong to a later request of the same player. If the request created
    // at 100 fails after one created at 130 has set its own marker, that marker must stay, or the
    // join under way would lose its mark.
    if (marker != _joiningRequesters.end() && marker->second.WasCreatedBy(request)) {
        ClearJoining(requesterId);
    }
}

void RoomInviteService::ClearJoining(const std::string& userId) {
    if (_joiningRequesters.erase(userId) > 0) {
        OnInvitesListUpdated.Raise();
    }
}

Task<> RoomInviteService::AcceptJoinRequest(Backend::RoomInvitesIncomingJoinRequest request) {
    if (IsDuplicateAccept(request)) {
        co_return;
    }
    const std::string requesterId = IdOrEmpty(request.Requester);
    // Set before the first wait, so that a second tap on the same request returns at once and
    // IsInvitePending already holds for the player. The marker also stays after a successful
    // accept, until it expires or is cleared, because the player is still on the way then.
    _joiningRequesters[requesterId] = {.ExpiresAt = Time::UnscaledNow() + JoiningTimeout,
                                       .RequestCreatedUnix = request.CreatedUnix};
    OnInvitesListUpdated.Raise();
    bool failed = false;
    try {
        const PeerVersionCompatibility version =
            co_await _versionChecker->CheckPeer(requesterId, /*useCache=*/false, /*waitForCompatibilityConfig=*/true);
        if (version != PeerVersionCompatibility::Compatible) {
            Warn(fmt::format("[RoomInvites] Requester {} has incompatible version ({})", requesterId,
                             Enum::Name(version)));
            ShowIncompatiblePopup(version);
            ClearOwnJoining(request);
            RejectJoinRequest(request, Backend::RoomInvitesDecision::Reject).Forget();
            co_return;
        }
        const Backend::RoomInviteAckJoinRequestResult answer =
            co_await Client(_roomInvitesNakamaService)
                .AckJoinRequestAsync(request.RoomId, requesterId, Backend::RoomInvitesDecision::Accept,
                                     LifetimeToken());
        if (answer != Backend::RoomInviteAckJoinRequestResult::Success) {
            Warn(fmt::format("[RoomInvites] Accept join request failed: {}", Enum::Name(answer)));
            // The request itself stays in the cache, so after a refusal by the server it can be
            // accepted again. Without this the marker would make a new try count as a duplicate
            // until it expired.
            ClearOwnJoining(request);
        } else {
            RemoveIncomingJoinRequests(request.RoomId, requesterId);
            OnInvitesListUpdated.Raise();
            MultiplayerTrackingHelper::TrackJoinRequestAccepted();
        }
    } catch (const OperationCancelled&) {
        co_return;
    } catch (...) {
        Error("[RoomInvites] Failed to accept join request: " + Log::Describe(std::current_exception()));
        failed = true;
    }
    if (failed) {
        ClearOwnJoining(request);
    }
}

Task<> RoomInviteService::RejectJoinRequest(Backend::RoomInvitesIncomingJoinRequest request,
                                            Backend::RoomInvitesDecision decision) {
    const std::string requesterId = IdOrEmpty(request.Requester);
    // Removed before the server is asked and not put back if the call fails. The caller's
    // `decision` goes out unchanged, so the removal is the same whatever answer is sent.
    RemoveIncomingJoinRequests(request.RoomId, requesterId);
    OnInvitesListUpdated.Raise();
    try {
        co_await Client(_roomInvitesNakamaService)
            .AckJoinRequestAsync(request.RoomId, requesterId, decision, LifetimeToken());
    } catch (const OperationCancelled&) {
        // The service has gone.
    } catch (...) {
        Error("[RoomInvites] Failed to reject join request: " + Log::Describe(std::current_exception()));
    }
}

// Versions and cooldowns.

Task<PeerVersionCompatibility> RoomInviteService::ForceCheckPeerVersion(std::string userId) {
    // Checks on the same terms as the two accept methods, so the caller gets the answer that they
    // would act on.
    co_return co_await _versionChecker->CheckPeer(std::move(userId), /*useCache=*/false,
                                                  /*waitForCompatibilityConfig=*/true);
}

void RoomInviteService::ShowIncompatiblePopup(PeerVersionCompatibility result) {
    _versionChecker->ShowIncompatiblePopup(result);
}

void RoomInviteService::ClearOfflineInviteCooldowns() {
    // Offline friends on cooldown count as pending in IsInvitePending, so the lists have to be
    // told. The event goes out whether or not there was a cooldown to clear.
    _invitesCooldown->ClearAllCooldowns();
    OnInvitesListUpdated.Raise();
}

} // namespace Corvel
