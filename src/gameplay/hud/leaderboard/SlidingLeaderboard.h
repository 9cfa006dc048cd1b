#pragma once

#include "engine/math/Vector.h"
#include "gameplay/hud/leaderboard/LiveLeaderboard.h"

#include <map>
#include <vector>

namespace Corvel {

class LeaderboardRow;
class Player;

/// A board on which each listed player keeps a pooled row, which slides to the slot of their rank.
class SlidingLeaderboard : public LiveLeaderboard {
public:
    void Deactivate() override;

protected:
    static Vector2 GetPositionPerRank(int rank);

    void ShowRanking(const Players& ordered) override;
    virtual Handle<LeaderboardRow> BuildRow() = 0;
    /// The row is in its slot, and may now be made to arrive there.
    virtual void OnRowEntered(LeaderboardRow& /*row*/, int /*rank*/) {}
    /// Ends with `ReleaseToPool`.
    virtual void OnRowExited(LeaderboardRow& row) { ReleaseToPool(row); }

    /// Empty for a player who is not listed.
    Handle<LeaderboardRow> RowOf(const Player& player) const;
    void ExitLeaderboard(int playerId);
    void ReleaseToPool(LeaderboardRow& row);

private:
    void EnterLeaderboard(const Handle<Player>& player, int rank);
    static void UpdatePlayerRank(LeaderboardRow& row, const Handle<Player>& player, int rank);
    LeaderboardRow& GetFromPool();

    std::map<int, Handle<LeaderboardRow>> _rows;
    /// The inactive ones are free.
    std::vector<Handle<LeaderboardRow>> _allRows;
};

} // namespace Corvel
