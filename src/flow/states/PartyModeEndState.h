#pragma once

#include "core/services/CachedService.h"
#include "flow/fsm/FSMState.h"
#include "online/party/GameResultEntry.h"
#include "online/party/MultiplayerGameMode.h"

#include <vector>

namespace Corvel {

class GameManager;
class LoadingView;
class NakamaService;
class PartyLeaderboardService;
class PartyModeService;
class PlayerActivityService;
class UIController;

/// What a finished party match hands to the party's end state.
struct PartyModeEndStateProperties final : IStateProperties {
    /// Everybody, in the order of the final ranking; team by team in a team battle.
    std::vector<GameResultEntry> Leaderboard;
    /// More than one person took part.
    bool IsOnlineGame = false;
    MultiplayerGameMode GameMode = MultiplayerGameMode::PaintBrawl;
    /// Each team's share of the arena, in percent.
    std::vector<float> TeamPercents;
    /// Off for a replayed or resumed match: its trophies were credited when it was first played.
    bool CreditsTrophies = true;
    /// The match stopped where it stood: the server that carried it went away with the host's game. The party is
    /// over, and the player is told why over the results.
    bool ServerGone = false;
};

/// Between two party matches: it does the bookkeeping of the one that ended (games with each friend, presence, the
/// interstitial, the trophies) and opens its results, whose close leads the party back to its lobby.
class PartyModeEndState final : public FSMState<PartyModeEndStateProperties> {
public:
    static constexpr const char* InterstitialType = "after_mp_complete";

    /// The local player's place and the number of competitors, as the trophies count them: teams when there are
    /// several, else players.
    struct TrophyPlace {
        int Place = 0;
        int Total = 0;
    };
    static TrophyPlace ResolveTrophyPlace(const std::vector<GameResultEntry>& leaderboard);

    bool PropertiesRequired() const override { return true; }

    Task<> OnEnter() override;

    void CreditTrophies();
    void SendBetweenGamesLastSeen();
    void TrackPartyGamesWithFriends();
    void PrewarmSilhouettes();

private:
    CachedService<UIController> _ui;
    CachedService<GameManager> _gameManager;
    CachedService<LoadingView> _loadingView;
    CachedService<PartyModeService> _party;
    CachedService<NakamaService> _nakama;
    CachedService<PlayerActivityService> _activity;
    CachedService<PartyLeaderboardService> _leaderboard;
};

} // namespace Corvel
