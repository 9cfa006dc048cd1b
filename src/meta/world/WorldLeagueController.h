#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

/// What is left to play for once every country is owned: a crown for each arena that is painted whole.
class WorldLeagueController final : public Object, public IService {
public:
    static constexpr int Unranked = 0;

    /// With the crown count and the world rank.
    Event<int, int> OnLeaderboardsUpdated;

    void OnServiceInitialize() override {}

    static bool UserEnrolled();
    /// The world is complete, and the player has not been told of the league yet.
    static bool IsIntroductionDue();
    void Enroll();

    int CrownCount() const;
    // TODO(social): post the crowns to the backend's leaderboard, and take the rank from its answer
    int WorldRank() const { return Unranked; }
    /// Each crown moves the league on to another arena.
    int CurrentLevelShapeIndex() const { return CrownCount(); }
    void AddCrowns(int crowns);

    void TryActivateForWorldMode() const;
};

} // namespace Corvel
