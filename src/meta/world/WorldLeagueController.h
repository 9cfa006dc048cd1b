#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/async/AsyncSemaphore.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <string_view>

namespace Corvel {

class LeaderboardService;

/// What is left to play for once every country is owned: a crown for each arena that is painted whole.
class WorldLeagueController final : public AsyncService {
public:
    static constexpr int Unranked = 0;
    /// The config id of the league's board among the tracked leaderboards.
    static constexpr std::string_view LeaderboardConfigId = "world_league_leaderboards";

    /// With the crown count and the world rank.
    Event<int, int> OnLeaderboardsUpdated;

    void OnServiceInitialize() override;

    static bool UserEnrolled();
    /// The world is complete, and the player has not been told of the league yet.
    static bool IsIntroductionDue();
    void Enroll();

    int CrownCount() const;
    /// As the backend last told it.
    int WorldRank() const;
    /// Each crown moves the league on to another arena.
    int CurrentLevelShapeIndex() const { return CrownCount(); }
    void AddCrowns(int crowns);
    /// A league match has ended with this many crowns, perhaps none. It is reported once the board has them.
    void RecordGame(int crowns);

    void TryActivateForWorldMode() const;

private:
    void GrantCrowns(int crowns);
    Task<> ReportGameAsync(int previousCrowns, int previousRank);
    /// Posts the crowns that the board lacks, such as those won offline, and fetches the rank.
    Task<> SyncLeaderboardAsync();

    CachedService<LeaderboardService> _leaderboards;
    AsyncSemaphore _syncGate;
};

} // namespace Corvel
