/*
 * Keeps one board of the shared leaderboard service, addressed by a single id, in step with the
 * game and turns its record into what the party screens ask for. Tracking starts at initialization
 * or, when a friend may unlock the mode, on a later friends list update, and only then are the
 * handlers attached that mark the board stale. Submissions run in the background and end in a
 * trophies event or in a failure toast, which can be held back. Fetches take one view out of the
 * shared record and complete the friends view on a copy.
 */
#include "social/partyleaderboards/PartyLeaderboardService.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "social/friends/FriendsService.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardsStorageKeys.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/toasts/ToastController.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {
namespace {

// Built from a constexpr view, so its value does not depend on the order in which other source
// files initialize their globals.
const std::string ConfigId(PartyLeaderboardService::PartyConfigType);

constexpr const char* SubmitFailedTerm = "Multiplayer/pa_failed_to_submit_score";
constexpr const char* SubmitFailedFallback = "Servers are busy. Failed to submit your score.";
constexpr int ToastSortingOrder = 100;

// Looked up at every use, so each check goes by the configuration held at that moment.
const VovedAdezidConfig& PartyConfig() {
    return FeatureManager::Configuration().VovedAdezid.Config();
}

} // namespace

void PartyLeaderboardService::OnServiceInitialize() {
    // The attempt comes first, so the friends list is watched only while the mode is locked and a
    // friend can unlock it. With the mode and the friend unlock both off, nothing in this class
    // starts tracking later.
    if (TryStartPartyTracking() || !PartyConfig().IsFriendUnlockEnabled()) {
        return;
    }
    // Party mode may be unlocked by a friend, which only the friends list tells.
    if (const auto& friends = _friends.TryGet()) {
        friends->OnFriendsListUpdated.Subscribe(this, &PartyLeaderboardService::HandleFriendsListUpdatedBeforeUnlock);
    }
}

// Tells whether tracking is on after the call, not whether this call started it. A repeated call
// returns true at the first check, so the board is registered and the handlers are subscribed only
// once.
bool PartyLeaderboardService::TryStartPartyTracking() {
    if (_isTracking || !PartyConfig().GetIsEnabledValue()) {
        return _isTracking;
    }
    _leaderboards->AddLeaderboardToTrack(ConfigId, std::string(VandorMainLeaderboardStorageKey),
                                         LeaderboardForceRefreshSeconds, /*initScore=*/true);
    _isTracking = true;
    if (const auto& friends = _friends.TryGet()) {
        friends->OnFriendAdded.Subscribe(this, &PartyLeaderboardService::HandleFriendsUpdated);
        friends->OnFriendRemoved.Subscribe(this, &PartyLeaderboardService::HandleFriendsUpdated);
    }
    _player->PlayerDataUpdated.Subscribe(this, &PartyLeaderboardService::HandlePlayerDataUpdated);
    if (const auto& party = _partyMode.TryGet()) {
        party->OnPlayerJoinedParty.Subscribe(this, &PartyLeaderboardService::OnPlayerJoinedParty);
    }
    _leaderboards->OnScoreInitialized.Subscribe(this, &PartyLeaderboardService::HandleScoreInitialized);
    return true;
}

// Stays subscribed through updates that leave the mode locked, and removes itself after the first
// one that finds tracking on.
void PartyLeaderboardService::HandleFriendsListUpdatedBeforeUnlock() {
    if (!TryStartPartyTracking()) {
        return;
    }
    if (const auto& friends = _friends.TryGet()) {
        friends->OnFriendsListUpdated.Unsubscribe(this, &PartyLeaderboardService::HandleFriendsListUpdatedBeforeUnlock);
    }
}

int PartyLeaderboardService::CurrentScore() const {
    return _leaderboards->GetCurrentScore(ConfigId);
}

int PartyLeaderboardService::LastSeenScore() const {
    return _leaderboards->GetLastSeenScore(ConfigId);
}

void PartyLeaderboardService::SetLastSeenScore(int score) {
    _leaderboards->SetLastSeenScore(ConfigId, score);
}

// Kept in local storage under its own key, apart from the score that the leaderboard service
// holds.
int PartyLeaderboardService::PendingBonusTrophies() const {
    return VandorStorage::GetInt(PendingBonusTrophiesKey);
}

void PartyLeaderboardService::SetPendingBonusTrophies(int trophies) {
    VandorStorage::SetInt(PendingBonusTrophiesKey, trophies);
}

bool PartyLeaderboardService::IsScoreInitialized() const {
    return _leaderboards->IsScoreInitialized(ConfigId);
}

bool PartyLeaderboardService::BadgeAcknowledged() const {
    return PartyLeaderboardsStorageKeys::GetBadgeAcknowledged();
}

void PartyLeaderboardService::AcknowledgeBadge() {
    if (BadgeAcknowledged()) {
        return;
    }
    // Stored before the event, so a listener that asks for the badge state already gets the new
    // one. The early return above keeps repeated calls from raising the event again.
    PartyLeaderboardsStorageKeys::SetBadgeAcknowledged(true);
    OnBadgeStateChanged.Raise(false);
}

// Returns before the outcome is known; callers learn of success through OnTrophiesChanged.
void PartyLeaderboardService::SubmitScore(int delta) {
    SubmitScoreAsync(delta).Forget();
}

Task<> PartyLeaderboardService::SubmitScoreAsync(int delta) {
    const CancellationToken token = LifetimeToken();
    try {
        co_await _leaderboards->SubmitScore(ConfigId, token, delta);
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // A cancelled submission is no failure: it leaves before the log, the toast and the
        // clearing of the pending bonus.
        if (IsCancellation(thrown)) {
            throw;
        }
        VandorLogger::LogException(thrown, LogCategory::General, this);
        NotifySubmitFailed();
        co_return;
    }
    // Trophies kept to go with a later submission are the player's all the same: they count, and nothing failed.
    OnTrophiesChanged.Raise();
}

// A flag and not a counter, so one release ends the hold however many times it was asked for.
void PartyLeaderboardService::HoldSubmitToasts() {
    _holdsSubmitToasts = true;
}

void PartyLeaderboardService::ReleaseSubmitToasts() {
    _holdsSubmitToasts = false;
    // Reads and clears the held failure in one step. Two failures during one hold therefore give a
    // single toast, and a later release without a new failure shows none.
    if (!std::exchange(_submitFailureHeld, false)) {
        return;
    }
    if (const auto& toasts = _toasts.TryGet()) {
        toasts->ShowLocalizedToast(SubmitFailedTerm, SubmitFailedFallback, 0.f, ToastSortingOrder);
    }
}

void PartyLeaderboardService::NotifySubmitFailed() {
    // Cleared before the hold is looked at, so the pending bonus is already 0 while the toast
    // still waits.
    SetPendingBonusTrophies(0);
    if (_holdsSubmitToasts) {
        _submitFailureHeld = true;
        return;
    }
    if (const auto& toasts = _toasts.TryGet()) {
        toasts->ShowLocalizedToast(SubmitFailedTerm, SubmitFailedFallback, 0.f, ToastSortingOrder);
    }
}

Task<const LeaderboardInstanceData*> PartyLeaderboardService::GetLeaderboardData(CancellationToken token) {
    co_return co_await _leaderboards->GetLeaderboardData(ConfigId, token, RowsPerView, RowsPerView, RowsPerView);
}

Task<Backend::LeaderboardData> PartyLeaderboardService::FetchAsync(LeaderboardTab tab, CancellationToken token) {
    const LeaderboardInstanceData* board =
        co_await _leaderboards->GetLeaderboardData(ConfigId, token, RowsPerView, RowsPerView, RowsPerView);
    // A missing record and a record without views both throw, while a single missing view below
    // gives an empty list.
    if (!board || !board->Leaderboards) {
        throw std::runtime_error("Failed to fetch leaderboards: Leaderboards are not available.");
    }
    const Backend::CorvelLeaderboards& views = *board->Leaderboards;
    switch (tab) {
    case LeaderboardTab::World:
        co_return views.Global.value_or(Backend::LeaderboardData{});
    case LeaderboardTab::Country:
        co_return views.Country.value_or(Backend::LeaderboardData{});
    case LeaderboardTab::Friends: {
        // A copy, because the rows are about to be changed and the record is shared with other
        // readers.
        Backend::LeaderboardData friends = views.Friends.value_or(Backend::LeaderboardData{});
        CompleteFriendsView(friends);
        co_return friends;
    }
    }
    // Reached only by a tab value that no case above handles.
    throw std::out_of_range("tab");
}

// Works in two passes: it appends accepted friends who have no row, then drops rows that belong
// neither to the local player nor to an accepted friend.
void PartyLeaderboardService::CompleteFriendsView(Backend::LeaderboardData& view) const {
    const auto& friends = _friends.TryGet();
    // Gives the reference below something to bind to without a friends service. Nobody counts as a
    // friend then, and only the local player's row survives.
    const FriendsMap empty;
    const FriendsMap& known = friends ? friends->Friends() : empty;
    auto& rows = view.TopPlayers;
    const auto isRanked = [&rows](const std::string& id) {
        return std::ranges::any_of(rows, [&id](const Backend::PlayerData& row) { return row.Id == id; });
    };
    // Friends who never scored still belong on the board, after the ranked ones.
    for (const auto& [id, entry] : known) {
        if (entry.Status != Backend::FriendStatus::Friend || !entry.Player || isRanked(id)) {
            continue;
        }
        Backend::PlayerData row = CloneFriendPlayer(*entry.Player);
        // Taken before the row is added: after three existing rows the first unranked friend gets
        // position 4 and the next one 5.
        row.PositionInRanking = static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    const std::string& localId = _player->GetPlayerData().Id;
    const auto isAcceptedFriend = [&known](const std::string& id) {
        const Backend::Friend* entry = known.TryGet(id);
        return entry && entry->Status == Backend::FriendStatus::Friend;
    };
    // The local player is let through by id, since the friends map is not expected to hold them.
    std::erase_if(rows, [&](const Backend::PlayerData& row) { return row.Id != localId && !isAcceptedFriend(row.Id); });
}

// Copies who the player is and when they were active. Fields not named here, such as the position,
// keep their defaults, and the caller sets the position.
Backend::PlayerData PartyLeaderboardService::CloneFriendPlayer(const Backend::PlayerData& player) {
    Backend::PlayerData clone;
    clone.Id = player.Id;
    clone.DisplayName = player.DisplayName;
    clone.AvatarId = player.AvatarId;
    clone.AvatarUrl = player.AvatarUrl;
    clone.CountryCode = player.CountryCode;
    clone.FrameId = player.FrameId;
    clone.Online = player.Online;
    clone.LastActiveUnix = player.LastActiveUnix;
    return clone;
}

void PartyLeaderboardService::HandleFriendsUpdated(const Backend::Friend& /*changed*/) {
    MarkBoardDirty();
}

void PartyLeaderboardService::HandlePlayerDataUpdated(const Backend::PlayerData& /*player*/) {
    MarkBoardDirty();
}

void PartyLeaderboardService::OnPlayerJoinedParty(const std::string& /*userId*/) {
    MarkBoardDirty();
}

// Only flags the record; nothing is fetched until someone next reads the board, so a burst of
// friend changes costs no requests here.
void PartyLeaderboardService::MarkBoardDirty() const {
    _leaderboards->SetLeaderboardDirty(ConfigId);
}

// The event carries the id of the board it is about, so those of other boards are ignored.
void PartyLeaderboardService::HandleScoreInitialized(const std::string& configId) {
    if (configId == ConfigId) {
        OnTrophiesChanged.Raise();
    }
}

// Each service is looked up in the registry first, because it may have gone before this one.
// Handlers are removed whether or not they were ever added, as tracking may not have started.
void PartyLeaderboardService::OnDispose() {
    if (ServiceController::IsRegistered<FriendsService>()) {
        _friends->OnFriendsListUpdated.Unsubscribe(this,
                                                   &PartyLeaderboardService::HandleFriendsListUpdatedBeforeUnlock);
        _friends->OnFriendAdded.Unsubscribe(this, &PartyLeaderboardService::HandleFriendsUpdated);
        _friends->OnFriendRemoved.Unsubscribe(this, &PartyLeaderboardService::HandleFriendsUpdated);
    }
    if (ServiceController::IsRegistered<NakamaPlayerService>()) {
        _player->PlayerDataUpdated.Unsubscribe(this, &PartyLeaderboardService::HandlePlayerDataUpdated);
    }
    if (ServiceController::IsRegistered<PartyModeService>()) {
        _partyMode->OnPlayerJoinedParty.Unsubscribe(this, &PartyLeaderboardService::OnPlayerJoinedParty);
    }
    if (ServiceController::IsRegistered<LeaderboardService>()) {
        _leaderboards->OnScoreInitialized.Unsubscribe(this, &PartyLeaderboardService::HandleScoreInitialized);
    }
}

} // namespace Corvel
