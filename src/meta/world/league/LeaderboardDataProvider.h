#pragma once

#include "backend/client/records/PlayerData.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "meta/world/league/LeaderboardTab.h"

namespace Corvel {

/// What a tabbed leaderboard reads its rows from. Whatever implements it is also an Object.
class LeaderboardDataProvider {
public:
    virtual Task<Backend::LeaderboardData> GetData(LeaderboardTab tab, CancellationToken token) = 0;

protected:
    ~LeaderboardDataProvider() = default;
};

} // namespace Corvel
