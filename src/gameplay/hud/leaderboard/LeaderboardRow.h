#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "gameplay/match/notifications/Activable.h"

#include <optional>
#include <utility>

namespace Corvel {

class Player;

/// What every live leaderboard's row has: a player, a rank and a share.
class LeaderboardRow : public Activable {
public:
    virtual void Fill(const Handle<Player>& player) = 0;
    virtual void SetRank(int rank) { _currentRank = rank; }
    virtual void PlayFirstPlaceAnimation() {}

    /// -1 while it is off the board.
    int CurrentRank() const { return _currentRank; }
    const Handle<Player>& CurrentPlayer() const { return _currentPlayer; }
    bool IsLocalPlayerRow() const;
    CanvasGroup& Group() const { return *Owner().Get<CanvasGroup>(); }

protected:
    /// A share that wins the match is shown as the whole arena.
    static bool IsVictory(float percent);
    /// The whole percent and its rounded hundredths, which carry into it.
    static std::pair<int, int> SplitPercent(float percent);

    /// Takes the player, and answers the share to show when that has changed.
    std::optional<float> TakePlayer(const Handle<Player>& player);

private:
    Handle<Player> _currentPlayer;
    float _lastValue = -1.f;
    int _currentRank = -1;
};

} // namespace Corvel
