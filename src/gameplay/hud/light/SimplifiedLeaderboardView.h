/*
 * Declares a leaderboard that reduces the whole ranking to one number, and remembers that number
 * so that an unchanged rank causes no work.
 */
#pragma once

#include "engine/scene/Node.h"
#include "gameplay/hud/leaderboard/LiveLeaderboard.h"

namespace Corvel {

class RankBadge;

/// Only the player's own rank, as a medal.
class SimplifiedLeaderboardView final : public LiveLeaderboard {
public:
    static Ref<SimplifiedLeaderboardView> Build(Node& parent);

    void Activate() override;

private:
    void ShowRanking(const Players& ordered) override;
    void OnGradeChanged(int rank);

    Handle<RankBadge> _badge;
    Handle<Node> _firstCrown;
    float _introBlockUntil = 0.f;
    // -1 stands for no rank shown yet, and is also what each activation resets it to.
    int _currentRank = -1;
};

} // namespace Corvel
