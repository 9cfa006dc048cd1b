#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "meta/world/league/LeaderboardTab.h"

#include <string>
#include <string_view>

namespace Corvel {

class FriendsService;
class LeaderboardService;
class NakamaPlayerService;
class PartyModeService;
class ToastController;
struct LeaderboardInstanceData;

namespace Backend {
struct Friend;
}

/// The party trophies: the score of the play-with-friends mode, kept on a backend board that the tracked leaderboards
/// follow. It submits what each party match earned, keeps the bonus trophies that the lobby has yet to show and the
/// badge of the lobby's button, and completes the friends view with friends who never scored.
class PartyLeaderboardService final : public AsyncService {
public:
    static constexpr std::string_view PartyConfigType = "party_leaderboards";
    static constexpr std::string_view VandorMainLeaderboardStorageKey = "party_leaderboard_main";
    static constexpr int LeaderboardForceRefreshSeconds = 120;
    static constexpr std::string_view PendingBonusTrophiesKey = "bt_pending";
    static constexpr int RowsPerView = 250;

    /// With false, once the badge is acknowledged.
    Event<bool> OnBadgeStateChanged;
    /// Once the score is known from the backend, and after every submission that it took.
    Event<> OnTrophiesChanged;

    void OnServiceInitialize() override;

    /// 0 while the board is not tracked.
    int CurrentScore() const;
    /// What the party lobby last showed.
    int LastSeenScore() const;
    void SetLastSeenScore(int score);
    /// Credited since the lobby last showed them.
    int PendingBonusTrophies() const;
    void SetPendingBonusTrophies(int trophies);
    bool IsScoreInitialized() const;
    bool BadgeAcknowledged() const;
    void AcknowledgeBadge();

    /// Adds the trophies of a match in the background. Only trophies that may be lost are told as a failure: those
    /// that could not reach the board count all the same, and go with a later submission.
    void SubmitScore(int delta);
    /// While a screen change is under way, the failure of a submission waits to be told until it is over: opening a
    /// screen takes every toast away.
    void HoldSubmitToasts();
    void ReleaseSubmitToasts();
    /// One view of the board; the friends view also lists accepted friends who have no score, after the others.
    /// Throws `std::runtime_error` while the board has no views, `std::out_of_range` for an unknown tab.
    Task<Backend::LeaderboardData> FetchAsync(LeaderboardTab tab, CancellationToken token);
    /// The tracked record, fetched again only when it is dirty or old.
    Task<const LeaderboardInstanceData*> GetLeaderboardData(CancellationToken token);

    static Backend::PlayerData CloneFriendPlayer(const Backend::PlayerData& player);

private:
    bool TryStartPartyTracking();
    void HandleFriendsListUpdatedBeforeUnlock();
    void HandleFriendsUpdated(const Backend::Friend& changed);
    void HandlePlayerDataUpdated(const Backend::PlayerData& player);
    void OnPlayerJoinedParty(const std::string& userId);
    void HandleScoreInitialized(const std::string& configId);
    void MarkBoardDirty() const;
    Task<> SubmitScoreAsync(int delta);
    void NotifySubmitFailed();
    void CompleteFriendsView(Backend::LeaderboardData& view) const;
    void OnDispose() override;

    CachedService<FriendsService> _friends;
    CachedService<LeaderboardService> _leaderboards;
    CachedService<NakamaPlayerService> _player;
    CachedService<PartyModeService> _partyMode;
    CachedService<ToastController> _toasts;
    bool _isTracking = false;
    bool _holdsSubmitToasts = false;
    bool _submitFailureHeld = false;
};

} // namespace Corvel
