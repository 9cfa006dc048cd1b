/*
 * Keeps a filtered list of suggested players, together with the opt-in flag that is sent to the
 * backend with each request for more. Session, lobby, game and friend events mostly end in
 * RefreshSuggestedFriends, which filters the list, works out the flag again, decides whether a
 * request is due and then replaces the list. Declines are counted in storage, and a long enough
 * run of them holds the flag at false. The ids of players already asked are stored too, and the
 * filter uses them, so they have to be loaded before the first refresh.
 */
#include "social/friends/SuggestedFriendsService.h"

#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelSuggestedFriendsService.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "online/lobby/PartyScreenView.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/FriendsListPopupView.h"
#include "social/SuggestedFriendsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/session/NakamaErrorReporting.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"

#include <algorithm>

namespace Corvel {
namespace {

const SuggestedFriendsConfig& Config() {
    return FeatureManager::Configuration().SuggestedFriends.Config();
}

bool IsFeatureEnabled() {
    return FeatureManager::Exists() && FeatureManager::Configuration().SuggestedFriends.IsEnabled();
}

} // namespace

// Goes by the source recorded in the request's metadata, so a request to the same player made from
// elsewhere doesn't count as a suggestion.
bool SuggestedFriendsService::IsSuggestedFriend(const Friend& entry) {
    return RequestSourceOf(entry.Metadata) == "suggested_friends";
}

// Loads the stored state first, then starts the feature or waits for its unlock, and hooks up the
// session last. A missing backend client is only logged here: the service goes on and answers with
// what it holds.
void SuggestedFriendsService::OnServiceInitialize() {
    _suggestedFriendsNakamaService = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelSuggestedFriendsService>();
    if (!_suggestedFriendsNakamaService) {
        VandorLogger::LogError(
            "[SuggestedFriends] Failed to get Nakama suggested friends service. Suggestions will not refresh.");
    }
    EventBus::GameFinishedAllModes.Subscribe(this, &SuggestedFriendsService::OnGameFinished);
    // TryUpdateOptInStatus compares against this value to tell whether the flag has changed, so it
    // must be restored before any refresh.
    _optInStatus = VandorStorage::GetBool(OptInStatusKey);
    LoadAlreadyInvitedPlayers();

    // With the feature off there are two cases. If a friend can unlock it, each friend list update
    // tries the start again. Otherwise a stored opt-in gets one forced refresh, in which
    // TryUpdateOptInStatus turns the flag false because the feature is off.
    if (!TryStartSuggestedFriends()) {
        if (FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().IsFriendUnlockEnabled()) {
            if (const auto& friends = _friendsService.TryGet()) {
                friends->OnFriendsListUpdated.Subscribe(this,
                                                        &SuggestedFriendsService::HandleFriendsListUpdatedBeforeUnlock);
                _isWaitingForUnlock = true;
            }
        } else if (_optInStatus) {
            RefreshSuggestedFriends(true).Forget();
        }
    }

    if (const auto& session = _nakamaService.TryGet()) {
        session->OnUserAuthenticated.Subscribe(this, &SuggestedFriendsService::OnUserAuthenticated);
        session->OnInitialized.Subscribe(this, &SuggestedFriendsService::UpdateState);
        // A session that has already left Initializing may have raised its event before the
        // subscription above, so the state is brought up to date directly.
        if (session->State() != NakamaSessionState::Initializing) {
            UpdateState();
        }
    }
}

// Which friend and party events were subscribed depends on whether the feature started, so
// everything held by this object is removed without asking which path was taken.
void SuggestedFriendsService::OnDispose() {
    EventBus::GameFinishedAllModes.Unsubscribe(this, &SuggestedFriendsService::OnGameFinished);
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.UnsubscribeAll(this);
        friends->OnRejectedFriendRequest.UnsubscribeAll(this);
        friends->OnFriendRequestAccepted.UnsubscribeAll(this);
        friends->OnFriendRequestSent.UnsubscribeAll(this);
    }
    if (const auto& session = _nakamaService.TryGet()) {
        session->OnUserAuthenticated.UnsubscribeAll(this);
        session->OnInitialized.UnsubscribeAll(this);
    }
    if (const auto& party = _partyService.TryGet()) {
        party->OnPlayerOpenedLobby.UnsubscribeAll(this);
    }
    VandorDebugger::TryRemove(this);
}

// Can be called repeatedly: the subscriptions and the forced refresh happen once, and later calls
// just answer true while the feature is enabled. False means that the feature is off, and nothing
// has been subscribed by this call.
bool SuggestedFriendsService::TryStartSuggestedFriends() {
    if (!IsFeatureEnabled()) {
        return false;
    }
    if (_isStarted) {
        return true;
    }
    _isStarted = true;
    if (const auto& party = _partyService.TryGet()) {
        party->OnPlayerOpenedLobby.Subscribe(this, &SuggestedFriendsService::OnPlayerOpenedLobby);
    }
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnRejectedFriendRequest.Subscribe(this, &SuggestedFriendsService::OnRejectedFriendRequest);
        friends->OnFriendRequestAccepted.Subscribe(this, &SuggestedFriendsService::OnFriendRequestAccepted);
        friends->OnFriendRequestSent.Subscribe(this, &SuggestedFriendsService::OnFriendRequestSent);
        friends->OnFriendsListUpdated.Subscribe(this, &SuggestedFriendsService::OnFriendsListUpdated);
    }
    VandorDebugger::TryAdd(this);
    RefreshSuggestedFriends(true).Forget();
    return true;
}

void SuggestedFriendsService::HandleFriendsListUpdatedBeforeUnlock() {
    // The exchange runs only after a successful start, so the waiting flag survives failed
    // attempts and the handler is removed once. From then on OnFriendsListUpdated does the work
    // for the same event.
    if (TryStartSuggestedFriends() && std::exchange(_isWaitingForUnlock, false)) {
        _friendsService->OnFriendsListUpdated.Unsubscribe(
            this, &SuggestedFriendsService::HandleFriendsListUpdatedBeforeUnlock);
    }
}

void SuggestedFriendsService::OnUserAuthenticated(bool success) {
    if (success) {
        UpdateState();
    }
}

void SuggestedFriendsService::OnPlayerOpenedLobby() {
    RefreshSuggestedFriends(false).Forget();
}

void SuggestedFriendsService::SetOptInStatus(bool optedIn) {
    _optInStatus = optedIn;
    VandorStorage::SetBool(OptInStatusKey, optedIn);
}

// The stored count is compared with the configured threshold on each call. With a threshold of 3,
// two declines still answer false and the third answers true. OnFriendRequestAccepted stops
// resetting the count from that point, which is what makes the opt-out last.
bool SuggestedFriendsService::OptedOutForever() const {
    const int threshold =
        FeatureManager::Exists() ? Config().DeclinesInARowToOptOut : SuggestedFriendsConfig{}.DeclinesInARowToOptOut;
    return VandorStorage::GetInt(DeclinesInARowKey) >= threshold;
}

void SuggestedFriendsService::UpdateState() {
    // A player still marked as opted in is refreshed even with the feature off, since the refresh
    // is where the flag gets worked out again.
    if (IsFeatureEnabled() || _optInStatus) {
        RefreshSuggestedFriends(false).Forget();
    }
}

// Works out the flag from scratch, stores it and tells whether it differs from the previous one.
// RefreshSuggestedFriends treats a change like a forced refresh. Any incoming request that waits
// for an answer turns the flag off, and so does the party feature being unlocked by a friend; a
// missing friends service doesn't.
bool SuggestedFriendsService::TryUpdateOptInStatus() {
    const auto& friends = _friendsService.TryGet();
    const bool partyEnabled = FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.IsEnabled();
    const bool unlockedByFriend =
        FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().IsUnlockedByFriend();
    const bool optedIn = !OptedOutForever() && partyEnabled && IsFeatureEnabled() && !unlockedByFriend &&
                         (!friends || friends->IncomingRequests().empty());
    const bool changed = optedIn != _optInStatus;
    SetOptInStatus(optedIn);
    return changed;
}

// The list is filtered before any early return, so even an answer from the cache leaves out
// friends and players already asked.
Task<std::vector<Backend::PlayerData>> SuggestedFriendsService::RefreshSuggestedFriends(bool forceRefresh) {
    FilterSuggestedFriendsList();
    const double elapsed = (_time->UtcNow() - _lastSyncTimeUtc).TotalSeconds();
    const bool changed = TryUpdateOptInStatus();
    // A changed opt-in flag must reach the backend without delay, so it passes the cooldown and
    // cache checks just as a forced call does.
    if (!forceRefresh && !changed) {
        const int countToSuggest =
            FeatureManager::Exists() ? Config().CountToSuggest : SuggestedFriendsConfig{}.CountToSuggest;
        // Suppose the configured count is 3. Four cached players fetched 200 seconds ago are
        // enough and are returned; two fetched 200 seconds ago lead to a request; after 5 seconds
        // the cooldown returns either list as it is. The last sync time starts at the minimum
        // date, so neither time check holds back the first request.
        const bool holdsEnough =
            std::ssize(_cachedSuggestedFriends) >= countToSuggest && elapsed < CacheLifetimeSeconds;
        if (_isRefreshing || elapsed < MinRequestCooldownSeconds || holdsEnough) {
            co_return _cachedSuggestedFriends;
        }
    }
    // The last sync time stays untouched here, so a session that isn't ready yet doesn't start the
    // cooldown.
    if (!_nakamaService.TryGet() || !_nakamaService->IsReady()) {
        co_return _cachedSuggestedFriends;
    }
    _isRefreshing = true;
    try {
        // Thrown inside the try so that a missing client takes the same reporting path as a failed
        // request.
        if (!_suggestedFriendsNakamaService) {
            throw std::logic_error("no suggested friends client");
        }
        auto suggested =
            co_await _suggestedFriendsNakamaService->SyncAsync(_optInStatus, SuggestedFriendsCount, LifetimeToken());
        _cachedSuggestedFriends = std::move(suggested);
        // Set only once a reply has arrived. A failed request leaves both the old list and the old
        // time in place.
        _lastSyncTimeUtc = _time->UtcNow();
        // The reply can contain players who are already friends or already asked, and those lists
        // may have changed during the wait. Filtering before the event means that listeners read
        // the final list.
        FilterSuggestedFriendsList();
        OnSuggestedFriendsUpdated.Raise();
    } catch (const OperationCancelled&) {
        // The service has gone.
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // Failures that aren't worth a report become a warning; either way the caller gets the
        // cached list and no exception.
        if (NakamaErrorReporting::ShouldReportToCrashlytics(thrown)) {
            VandorLogger::LogException(thrown, LogCategory::Multiplayer);
        } else {
            VandorLogger::LogWarning("Failed to refresh suggested friends: " + Log::Describe(thrown),
                                     LogCategory::Multiplayer);
        }
    }
    // Reached after a handled failure too. If the flag stayed set, later calls that are neither
    // forced nor brought by an opt-in change would stop at the cache.
    _isRefreshing = false;
    co_return _cachedSuggestedFriends;
}

// Removes each player who has any friend status other than NotFriend, which covers more than
// confirmed friends, then those already asked and those with a blank avatar id. It only removes,
// so a player dropped here comes back only with a later reply.
void SuggestedFriendsService::FilterSuggestedFriendsList() {
    if (const auto& friends = _friendsService.TryGet()) {
        for (const auto& [id, entry] : friends->Friends()) {
            const auto found = std::ranges::find(_cachedSuggestedFriends, id, &Backend::PlayerData::Id);
            if (found != _cachedSuggestedFriends.end() && entry.Status != FriendStatus::NotFriend) {
                _cachedSuggestedFriends.erase(found);
            }
        }
    }
    std::erase_if(_cachedSuggestedFriends, [this](const Backend::PlayerData& player) {
        return std::ranges::find(_alreadyInvitedPlayers, player.Id) != _alreadyInvitedPlayers.end() ||
               Strings::IsBlank(player.AvatarId);
    });
}

// Keeps the newest eight ids, oldest first. With eight held, a ninth pushes out the first, and
// that player may be suggested again. An id already in the list returns early and keeps its place,
// so asking twice doesn't make it newer.
void SuggestedFriendsService::AddToAlreadyInvitedPlayersList(const std::string& friendId) {
    if (std::ranges::find(_alreadyInvitedPlayers, friendId) != _alreadyInvitedPlayers.end()) {
        return;
    }
    _alreadyInvitedPlayers.push_back(friendId);
    while (std::ssize(_alreadyInvitedPlayers) > MaxTrackedPlayersCount) {
        _alreadyInvitedPlayers.erase(_alreadyInvitedPlayers.begin());
    }
    SaveAlreadyInvitedPlayers();
    // The refresh filters before it checks the cooldown, so the player just added leaves the
    // cached list even when no request is due.
    UpdateState();
}

void SuggestedFriendsService::SuggestionRejected() {
    const int declines = VandorStorage::GetInt(DeclinesInARowKey) + 1;
    VandorStorage::SetInt(DeclinesInARowKey, declines);
    const int threshold =
        FeatureManager::Exists() ? Config().DeclinesInARowToOptOut : SuggestedFriendsConfig{}.DeclinesInARowToOptOut;
    // Equality, not at least, makes the opt-out count once for analytics. With a threshold of 3,
    // the third decline is tracked and forces a refresh; a fourth raises the count to 4 and does
    // neither.
    const bool optsOut = declines == threshold;
    if (optsOut) {
        MultiplayerTrackingHelper::OptOutFromSuggestedFriends();
    }
    RefreshSuggestedFriends(optsOut).Forget();
}

void SuggestedFriendsService::OnRejectedFriendRequest(Friend entry) {
    if (IsSuggestedFriend(entry)) {
        SuggestionRejected();
    }
}

void SuggestedFriendsService::OnFriendRequestAccepted(Friend entry) {
    // One accepted suggestion breaks the run of declines. Once the run has reached the threshold,
    // the count is left alone.
    if (IsSuggestedFriend(entry) && !OptedOutForever()) {
        VandorStorage::SetInt(DeclinesInARowKey, 0);
        RefreshSuggestedFriends(false).Forget();
    }
}

/// A suggestion who became a friend some other way (an invitation link, a request that they sent) is suggested no more.
void SuggestedFriendsService::OnFriendsListUpdated() {
    const std::size_t before = _cachedSuggestedFriends.size();
    FilterSuggestedFriendsList();
    // Comparing sizes is enough to detect a change because the filter never adds or replaces
    // players.
    if (_cachedSuggestedFriends.size() != before) {
        OnSuggestedFriendsUpdated.Raise();
    }
}

// Takes in every sent request, whether it began as a suggestion or not, since a player asked by
// any route shouldn't be suggested.
void SuggestedFriendsService::OnFriendRequestSent(std::string friendId) {
    AddToAlreadyInvitedPlayersList(friendId);
}

void SuggestedFriendsService::OnGameFinished(GameMode mode) {
    UpdateState();
    if (mode == GameMode::PartyMode && IsFeatureEnabled() && !VandorStorage::GetBool(AutoOpenedKey)) {
        WaitForLobbyAndTryOpenFriendsPopup().Forget();
    }
}

Task<> SuggestedFriendsService::WaitForLobbyAndTryOpenFriendsPopup() {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    // The calm period is counted from here at the earliest, not from a value left by an earlier
    // wait.
    _lobbyCalmSince = Time::UnscaledNow();
    co_await WaitUntil([this] { return IsLobbyCalm(); }, token);
    TryAutoOpenFriendsPopup();
}

// Polled until it answers true. Each poll that finds another screen, a busy UI or a press restarts
// the count: if the last such poll was at 20.0 seconds, the answer turns true at 21.5. Unscaled
// time keeps the wait the same length when game time is slowed or paused.
bool SuggestedFriendsService::IsLobbyCalm() {
    const float now = Time::UnscaledNow();
    const bool isSettled = _ui.TryGet() && _ui->TryGetCurrentScreen<PartyScreenView>() && _ui->IsFreeForAPopup();
    const bool isPressing = Input::IsPointerHeld() || Input::WasPressStarted() || Input::WasKeyPressed(Key::Enter) ||
                            Input::WasKeyPressed(Key::Space);
    if (!isSettled || isPressing) {
        _lobbyCalmSince = now;
    }
    return now - _lobbyCalmSince >= LobbyCalmSeconds;
}

void SuggestedFriendsService::TryAutoOpenFriendsPopup() {
    // Checked again because the list and the stored flag may have changed during the wait. An
    // empty list returns before the flag is set, so a later party game can try again.
    if (_cachedSuggestedFriends.empty() || VandorStorage::GetBool(AutoOpenedKey)) {
        return;
    }
    // Stored before the popup opens, so it opens by itself once and not again after a restart.
    VandorStorage::SetBool(AutoOpenedKey, true);
    const FriendsListPopupData data(FriendsListPopupData::OpenMode::FriendsManagement, "auto_open", true);
    _ui->OpenPopup<FriendsListPopupView>(LifetimeToken(), data, {.Origin = UINavigationOrigin::Home, .Unbidden = true})
        .Forget();
}

void SuggestedFriendsService::LoadAlreadyInvitedPlayers() {
    _alreadyInvitedPlayers.clear();
    if (!VandorStorage::HasKey(AlreadyInvitedKey)) {
        return;
    }
    try {
        const Json parsed = Json::Parse(VandorStorage::GetString(AlreadyInvitedKey));
        for (const Json& id : parsed.Items()) {
            _alreadyInvitedPlayers.push_back(id.AsString());
        }
    } catch (const JsonError& error) {
        // Drops the ids read before the failure, so the list is either loaded whole or empty.
        _alreadyInvitedPlayers.clear();
        VandorLogger::LogError(std::string("Failed to deserialize already invited players list: ") + error.what());
    }
}

// The array keeps the list's order, so after a reload the oldest id is still the first to be
// pushed out.
void SuggestedFriendsService::SaveAlreadyInvitedPlayers() const {
    Json list = Json::MakeArray();
    for (const std::string& id : _alreadyInvitedPlayers) {
        list.Add(id);
    }
    VandorStorage::SetString(AlreadyInvitedKey, list.Dump());
}

void SuggestedFriendsService::DrawDebuggerMenu(FieldGroup& group) {
    group.ButtonField("Refresh", [this] { VandorDebugger::TryRefresh(this); });
    // The minimum date makes the elapsed time exceed both the cooldown and the cache lifetime, so
    // the next unforced refresh is due.
    group.ButtonField("Skip Cooldown", [this] { _lastSyncTimeUtc = DateTime::MinValue(); });
    group.LabelField("Cached:", [this] { return std::to_string(_cachedSuggestedFriends.size()); });
    group.LabelField("Already invited:", [this] { return std::to_string(_alreadyInvitedPlayers.size()); });
    group.LabelField("Opted out forever:", [this] { return Strings::FromBool(OptedOutForever()); });
    group.LabelField("Current opt-in:", [this] { return Strings::FromBool(_optInStatus); });
    group.ButtonField("Clear already invited players list", [this] {
        _alreadyInvitedPlayers.clear();
        VandorStorage::DeleteKey(AlreadyInvitedKey);
        UpdateState();
    });
}

} // namespace Corvel
