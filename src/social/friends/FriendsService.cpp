/*
 * Keeps the friend list in step with the server and carries out the player's own changes to it. A
 * loop fetches the list while the session is ready and no match runs; the cache compares each list
 * with the last, and the differences become events. Requests, answers and removals go to the
 * server first and to the cache after that, marked as local changes so that a list asked for
 * earlier cannot undo them.
 */
#include "social/friends/FriendsService.h"

#include "appservices/localization/LanguageManager.h"
#include "backend/services/CorvelFriendsService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/time/ITimeController.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "gameplay/match/IGameModeController.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/deeplinks/DeepLinkService.h"
#include "social/friends/FriendsInviteLinkHandler.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"
#include "utils/text/FallbackScriptDetector.h"

#include <exception>
#include <utility>

namespace Corvel {
namespace {

/// A server that cannot be reached just now is ordinary trouble, and the next refresh tries again.
void LogFailure(std::string_view what) {
    // Call this only from a catch block: outside one, std::current_exception returns null and
    // there is nothing to describe.
    NakamaErrorReporting::Report(std::string("[FriendsService] ") + std::string(what) +
                                     Log::Describe(std::current_exception()),
                                 std::current_exception(), LogCategory::Nakama);
}

bool CanUseFriends() {
    return FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().CanUseFriends();
}

} // namespace

FriendsService::FriendsService()
    : _config(FriendListConfig::Load()), _refreshScheduler(_config.DefaultRefreshInterval) {}

// Defined here because the debug menu is held by a unique_ptr, which needs the complete type to
// delete it.
FriendsService::~FriendsService() = default;

void FriendsService::OnServiceInitialize() {
    _pushPermissionCache.Load();

    _inviteLinkHandler =
        MakeRef<FriendsInviteLinkHandler>(_deepLinks.TryGet(), [this] { return IsFriendsListLoaded(); });
    // Listening to the handler comes before the handler listens to deep links, so no link can pass
    // through while nobody hears it.
    _inviteLinkHandler->OnInviteLinkOpened.Subscribe(this, &FriendsService::ForwardInviteLinkOpened);
    _inviteLinkHandler->Subscribe();

    _friendsNakamaService = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelFriendsService>();
    // Start-up goes on without the client. Client() then throws inside the try block of each
    // request, which turns the gap into a logged failure.
    if (!_friendsNakamaService) {
        VandorLogger::LogError("[FriendsService] Failed to get Nakama friends service. Friends features will not work.",
                               LogCategory::Nakama);
    }

    // The written return type matters: a deduced one would copy the map, and the std::function
    // would return a reference to that dead copy.
    _debugMenu = std::make_unique<FriendsDebugMenu>(
        [this]() -> const FriendsMap& { return Friends(); },
        [this](const std::string& friendId) { SendFriendRequest(friendId, {}, {{"source", "debugger"}}).Forget(); },
        [this](const std::string& friendId) { CancelFriendRequestAsync(friendId).Forget(); });
    VandorDebugger::TryAdd(this, "Friends");

    _inviteLinkHandler->CheckDeepLinkOnStartup().Forget();

    if (const auto& session = _nakamaService.TryGet()) {
        session->OnInitialized.Subscribe(this, &FriendsService::OnNakamaStarted);
        _isSubscribedToSession = true;
        // A session past Initializing may have raised its event before this subscription, so the
        // start is made by hand.
        if (session->State() != NakamaSessionState::Initializing) {
            OnNakamaStarted();
        }
    }
}

void FriendsService::OnDispose() {
    _mainWatcher.Dispose();
    if (_inviteLinkHandler) {
        _inviteLinkHandler->Dispose();
    }
    if (_isSubscribedToSession && _nakamaService.TryGet()) {
        _nakamaService->OnInitialized.Unsubscribe(this, &FriendsService::OnNakamaStarted);
    }
    VandorDebugger::TryRemove(this);
}

void FriendsService::DrawDebuggerMenu(FieldGroup& group) {
    if (_debugMenu) {
        _debugMenu->DrawDebuggerMenu(group);
    }
}

void FriendsService::OnNakamaStarted() {
    // Unsubscribing makes this a one-time start, and the cleared flag tells OnDispose that nothing
    // is left to undo.
    if (_isSubscribedToSession && _nakamaService.TryGet()) {
        _nakamaService->OnInitialized.Unsubscribe(this, &FriendsService::OnNakamaStarted);
        _isSubscribedToSession = false;
    }
    if (CanUseFriends()) {
        StartPeriodicFriendsRefresh().Forget();
    }
}

const Backend::CorvelFriendsService& FriendsService::Client() const {
    if (!_friendsNakamaService) {
        throw std::logic_error("The friends client is missing");
    }
    return *_friendsNakamaService;
}

bool FriendsService::IsSessionReady() const {
    return _nakamaService.TryGet() && _nakamaService->IsReady();
}

bool FriendsService::CanReceiveOfflineInvite(const std::string& friendId) const {
    return !_pushPermissionCache.IsKnownUnreachable(friendId);
}

std::int64_t FriendsService::NowUnixSeconds() const {
    return _time->UtcNow().ToUnixSeconds();
}

bool FriendsService::IsInMatch(const GameFlowController& flow) {
    const auto& mode = flow.CurrentGameMode();
    return mode && mode->IsInGame();
}

// The list

Task<> FriendsService::StartPeriodicFriendsRefresh() {
    const CancellationToken token = _mainWatcher.InitTokenSource(LifetimeToken());
    while (!token.IsCancelled()) {
        // Offline there is nobody to ask: the loop waits for the session, and asks as soon as it is there.
        co_await WaitUntil([this] { return IsSessionReady(); }, token);
        const auto& flow = _gameFlow.TryGet();
        // During a match only the fetch is skipped. The next turn is still scheduled, so the list
        // catches up within one interval of the match's end.
        if (!flow || !IsInMatch(*flow)) {
            co_await UpdateFriendsList(token);
        }
        // Counted from the end of the fetch, so a slow server never has two fetches of this loop
        // open at once.
        _refreshScheduler.ScheduleNextRefresh(Time::UnscaledNow());
        // The due time is read again at each check, so a change of interval with an immediate
        // refresh cuts a running wait short.
        co_await WaitUntil([this] { return _refreshScheduler.IsRefreshDue(Time::UnscaledNow()); }, token);
    }
}

Task<> FriendsService::UpdateFriendsList(CancellationToken token) {
    if (!IsSessionReady()) {
        VandorLogger::LogWarning("[FriendsService] UpdateFriendsList skipped because Nakama IsReady=false",
                                 LogCategory::Nakama);
        co_return;
    }
    // Numbers the fetches in the order they are asked, since their answers may come back in
    // another order.
    const std::int32_t requestId = ++_syncRequestCount;
    std::vector<Friend> friends;
    try {
        friends = co_await Client().GetFriendsAsync(token);
        token.ThrowIfCancelled();
    } catch (const OperationCancelled&) {
        co_return;
    } catch (...) {
        LogFailure("Failed to fetch friends: ");
        co_return;
    }
    const bool isFirst = _lastAppliedSyncRequest < 1;
    // If list 5 has been applied, a late list 4 is dropped. If the last local change is recorded
    // against request 5, list 5 is dropped too, as it may predate the change, and list 6 is taken.
    // The very first list is applied regardless, because the cache has nothing better to show.
    const bool isCurrent = requestId >= _lastAppliedSyncRequest && _lastLocalChangeSyncRequest < requestId;
    if (!isFirst && !isCurrent) {
        // Asked before a local change that the cache already shows, or older than a list already applied.
        co_return;
    }
    _lastAppliedSyncRequest = requestId;
    ApplyFriendsSnapshot(std::move(friends));
}

void FriendsService::ApplyFriendsSnapshot(std::vector<Friend> friends) {
    // The result belongs to the cache and is overwritten by its next update, so what is needed is
    // copied before any subscriber runs.
    const FriendsCacheUpdateResult& result = _cache.UpdateFriends(std::move(friends));
    const bool anyChange = result.AnyChange;
    const bool wasFirstInit = result.WasFirstInit;
    const std::vector<FriendCacheChange> changes = result.Changes;
    _pushPermissionCache.Update(_cache.Friends());

    // In the first list everybody is new; raising events for it would show a banner for each
    // friend at every start.
    if (wasFirstInit) {
        _analytics.TrackPendingRequests(_cache.Friends());
    } else {
        for (const FriendCacheChange& change : changes) {
            switch (change.Kind) {
            case FriendCacheChangeKind::Removed:
                HandleRemovedFriend(change.Entry);
                break;
            case FriendCacheChangeKind::Added:
                TriggerFriendUpdate(change.Entry, std::nullopt);
                break;
            case FriendCacheChangeKind::StatusChanged:
                TriggerFriendUpdate(change.Entry, change.PreviousStatus);
                break;
            case FriendCacheChangeKind::ProfileChanged:
                break;
            }
        }
    }
    // The events above are raised before the lists are sorted, so their subscribers can rely on
    // the entry passed to them but not on the sorted lists.
    const bool cancelled = !wasFirstInit && CancelOutdatedRequests();
    _cache.SortFriendLists();
    // Kept out of the condition below: the call also records the statuses, and a short-circuited
    // || would skip that.
    const bool transitions = ApplyPresenceTransitions();
    if (anyChange || cancelled || transitions) {
        OnFriendsListUpdated.Raise();
        WarmUpNameFonts();
    }
}

// An empty previous status means the entry was not in the list before. It compares unequal to
// every status, so such a friend also takes the branch that forgets the link.
void FriendsService::TriggerFriendUpdate(const Friend& entry, std::optional<FriendStatus> previousStatus) {
    switch (entry.Status) {
    case FriendStatus::NotFriend:
        OnFriendRemoved.Raise(entry);
        break;
    case FriendStatus::IncomingRequest:
        OnFriendRequestReceived.Raise(entry);
        break;
    // Sending already raised its own event in SendFriendRequest.
    case FriendStatus::OutgoingRequest:
        break;
    case FriendStatus::Friend:
        if (previousStatus != FriendStatus::OutgoingRequest) {
            // Not the answer to a request of ours, so a friend opened our link and spent its one-time token.
            ForgetSpentInviteLink();
        }
        OnFriendAdded.Raise(entry);
        MultiplayerTrackingHelper::TrackFriendAdded(_analytics.BuildFriendAddedSource(entry, previousStatus));
        break;
    }
}

// The status is the one held before the entry vanished: an outgoing request that is gone was
// turned down, and a friend that is gone ended the friendship. A vanished incoming request raises
// nothing here; its banner notices through StillAsks.
void FriendsService::HandleRemovedFriend(const Friend& removedFriend) {
    if (removedFriend.Status == FriendStatus::OutgoingRequest) {
        OnMyFriendRequestRejected.Raise(removedFriend);
    } else if (removedFriend.Status == FriendStatus::Friend) {
        OnFriendRemoved.Raise(removedFriend);
    }
}

bool FriendsService::CancelOutdatedRequests() {
    std::vector<std::string> expired;
    if (!_cache.CollectExpiredOutgoingRequestIds(NowUnixSeconds(), _config.FriendRequestTtl, expired)) {
        return false;
    }
    bool removedAny = false;
    for (const std::string& id : expired) {
        // Removing the entry here first means the next list does not report it as missing, which
        // would look like a rejection. If the server call fails, the request comes back with a
        // later list and expires again.
        if (_cache.RemoveFriend(id)) {
            removedAny = true;
            CancelFriendRequestAsync(id).Forget();
        }
    }
    return removedAny;
}

bool FriendsService::ApplyPresenceTransitions() {
    // Copied because the tracker reuses its vector, and a subscriber might cause another report
    // during the loop.
    const auto& transitions = _presenceTracker.ReportOnlineTransitions(_cache.Friends());
    const std::vector<FriendPresenceTransition> copy = transitions;
    for (const FriendPresenceTransition& transition : copy) {
        if (transition.Kind == FriendPresenceTransitionKind::CameOnline) {
            OnFriendOnline.Raise(transition.Entry);
        } else if (transition.Kind == FriendPresenceTransitionKind::WentOffline) {
            OnFriendOffline.Raise(transition.Entry);
        }
    }
    // A change of activity has no event of its own but still counts, so the list on screen is
    // refreshed when a friend switches rooms.
    return !copy.empty();
}

void FriendsService::WarmUpNameFonts() {
    const auto& languages = _languages.TryGet();
    if (!languages) {
        return;
    }
    FallbackScript scripts = FallbackScript::None;
    for (const auto& [id, entry] : _cache.Friends()) {
        if (entry.Player && entry.Player->DisplayName) {
            // The scripts found so far are passed in with each name, so a single warm-up covers
            // the whole list.
            scripts = FallbackScriptDetector::Detect(*entry.Player->DisplayName, scripts);
        }
    }
    languages->WarmUpFonts(scripts);
}

// Requests

Task<bool> FriendsService::SendFriendRequest(std::string friendId, CancellationToken token,
                                             Backend::FriendMetadata payload) {
    // Returns false without an event. The failure event is raised only for an exception, so a
    // caller that must tell the player about the other cases has to look at the result.
    if (!IsSessionReady()) {
        co_return false;
    }
    Backend::SendFriendRequestResult result{};
    try {
        result = co_await Client().SendFriendRequestAsync(friendId, payload, token);
        token.ThrowIfCancelled();
    } catch (const OperationCancelled&) {
        // Cancellation goes on to the awaiting caller and is not reported as a failed request.
        throw;
    } catch (...) {
        OnFailedToSendFriendRequest.Raise();
        LogFailure("Failed to send friend request: ");
        co_return false;
    }
    if (result != Backend::SendFriendRequestResult::Success) {
        co_return false;
    }
    // A list asked for before the server knew of this request would lack it, and applying that
    // list would report the request as rejected.
    MarkLocalChange();
    _analytics.SaveRequestSource(friendId, payload);
    _cache.SetFriendStatus(friendId, FriendStatus::OutgoingRequest);
    _cache.SortFriendLists();
    OnFriendRequestSent.Raise(friendId);
    MultiplayerTrackingHelper::TrackFriendRequestSent(FriendsAnalyticsReporter::ResolveRequestSource(&payload));
    co_return true;
}

Task<bool> FriendsService::AnswerRequestAsync(std::string friendId, bool accept, CancellationToken token) {
    // The id stays in the set only while the server is asked, so each way out has to erase it.
    // Erasing it a second time, when cancellation is found after the answer, does nothing.
    _answeringRequestIds.insert(friendId);
    Backend::FriendActionResult result{};
    try {
        result = accept ? co_await Client().AcceptFriendRequestAsync(friendId, token)
                        : co_await Client().RejectFriendRequestAsync(friendId, token);
        _answeringRequestIds.erase(friendId);
        token.ThrowIfCancelled();
    } catch (const OperationCancelled&) {
        _answeringRequestIds.erase(friendId);
        throw;
    } catch (...) {
        _answeringRequestIds.erase(friendId);
        LogFailure(accept ? "Failed to accept friend request: " : "Failed to decline friend request: ");
        co_return false;
    }
    co_return result == Backend::FriendActionResult::Success;
}

Task<> FriendsService::AcceptFriendRequest(std::string friendId, CancellationToken token) {
    if (!IsSessionReady() || !co_await AnswerRequestAsync(friendId, /*accept=*/true, token)) {
        co_return;
    }
    MarkLocalChange();
    // A newer list may have dropped the entry while the answer was on its way. The server has
    // accepted all the same, so the change is marked, but there is no entry to report.
    if (!_cache.TryGetFriend(friendId)) {
        co_return;
    }
    _cache.SetFriendStatus(friendId, FriendStatus::Friend);
    _cache.SortFriendLists();
    // A copy, since a subscriber may change the cache between the events below.
    const Friend accepted = *_cache.TryGetFriend(friendId);
    OnFriendRequestAccepted.Raise(accepted);
    // Raised here because the cache already holds the new status, so the next list has no change
    // left to report. For tracking, a source of "invite_link" becomes "incoming:invite_link".
    OnFriendAdded.Raise(accepted);
    OnFriendsListUpdated.Raise();
    const std::string source = FriendsAnalyticsReporter::ResolveRequestSource(&accepted.Metadata);
    MultiplayerTrackingHelper::TrackFriendRequestAccepted(source);
    MultiplayerTrackingHelper::TrackFriendAdded("incoming:" + source);
}

void FriendsService::DeclineFriendRequest(const std::string& friendId, CancellationToken token) {
    DeclineFriendRequestAsync(friendId, std::move(token)).Forget();
}

Task<> FriendsService::DeclineFriendRequestAsync(std::string friendId, CancellationToken token) {
    if (!IsSessionReady()) {
        co_return;
    }
    // Being fire-and-forget, a cancelled decline simply ends.
    bool declined = false;
    try {
        declined = co_await AnswerRequestAsync(friendId, /*accept=*/false, token);
    } catch (const OperationCancelled&) {
        co_return;
    }
    // A refusal leaves the entry in the cache, so the request is still pending and its question
    // may be shown again.
    const std::optional<Friend> removed = declined ? DropAfterLocalChange(friendId) : std::nullopt;
    if (!removed) {
        co_return;
    }
    OnRejectedFriendRequest.Raise(*removed);
    OnFriendsListUpdated.Raise();
    MultiplayerTrackingHelper::TrackFriendRequestDeclined(
        FriendsAnalyticsReporter::ResolveRequestSource(&removed->Metadata));
}

void FriendsService::RemoveFriend(const std::string& friendId, CancellationToken token) {
    RemoveFriendAsync(friendId, std::move(token)).Forget();
}

Task<> FriendsService::RemoveFriendAsync(std::string friendId, CancellationToken token) {
    if (!IsSessionReady()) {
        co_return;
    }
    Backend::FriendActionResult result{};
    try {
        result = co_await Client().RemoveFriendAsync(friendId, token);
        token.ThrowIfCancelled();
    } catch (const OperationCancelled&) {
        co_return;
    } catch (...) {
        LogFailure("Failed to remove friend: ");
        co_return;
    }
    // The entry has left the cache by the time the events are raised, so they carry the copy that
    // the removal returned.
    const std::optional<Friend> removed =
        result == Backend::FriendActionResult::Success ? DropAfterLocalChange(friendId) : std::nullopt;
    if (!removed) {
        co_return;
    }
    OnFriendRemoved.Raise(*removed);
    OnFriendsListUpdated.Raise();
}

std::optional<Friend> FriendsService::DropAfterLocalChange(const std::string& friendId) {
    // Marked even if the cache has no such entry, because a list asked for before the server's
    // change could still bring it in.
    MarkLocalChange();
    std::optional<Friend> removed = _cache.RemoveFriend(friendId);
    if (removed) {
        _cache.SortFriendLists();
    }
    return removed;
}

// Touches neither the cache nor any event: CancelOutdatedRequests has dropped the entry
// beforehand, and the debug menu leaves it to the next list. Every exception ends here, as the
// callers do not wait for the outcome.
Task<> FriendsService::CancelFriendRequestAsync(std::string friendId) {
    try {
        co_await Client().CancelFriendRequestAsync(friendId);
    } catch (...) {
        LogFailure("Failed to cancel friend request: ");
    }
}

// The refresh rate

void FriendsService::SetFrequentRefreshRate(bool updateNow) {
    // The faster rate holds until ResetRefreshInterval puts the configured default back.
    _refreshScheduler.SetFrequentRefreshRate(_config.FrequentUpdatesInterval, updateNow);
}

void FriendsService::SetCustomRefreshInterval(float interval, bool refreshNow) {
    _refreshScheduler.SetCustomRefreshInterval(interval, refreshNow);
}

void FriendsService::ResetRefreshInterval() {
    _refreshScheduler.ResetRefreshInterval(_config.DefaultRefreshInterval);
}

// The last step from the deep link service through the handler to FriendsNotificationService,
// which subscribes to this event. The handler's start-up wait for that service is there because an
// event raised earlier would reach nobody.
void FriendsService::ForwardInviteLinkOpened(FriendInviteLinkData invite) {
    OnInviteLinkOpened.Raise(invite);
}

} // namespace Corvel
