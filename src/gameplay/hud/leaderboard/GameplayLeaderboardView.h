#pragma once

#include "engine/scene/Node.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "gameplay/hud/leaderboard/LiveLeaderboard.h"

#include <vector>

namespace Corvel {

/// Fixed rows for the best three, and one more for the player while they are not among them.
class GameplayLeaderboardView final : public LiveLeaderboard {
public:
    static Ref<GameplayLeaderboardView> Build(Node& parent, LeaderboardRowStyle style);

    void Activate() override;
    void Deactivate() override;

private:
    void ShowRanking(const Players& ordered) override;
    void HandleLocalPlayerRankChange(int rank);

    std::vector<Handle<GameplayLeaderboardRowView>> _rows;
    int _lastLocalPlayerRank = -1;
};

} // namespace Corvel
