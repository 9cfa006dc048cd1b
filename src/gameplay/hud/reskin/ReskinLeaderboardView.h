#pragma once

#include "engine/scene/Node.h"
#include "gameplay/hud/leaderboard/SlidingLeaderboard.h"

namespace Corvel {

class LeaderboardRow;
class Player;

/// The re-skinned screen's board, which follows every change at once.
class ReskinLeaderboardView final : public SlidingLeaderboard {
public:
    static Ref<ReskinLeaderboardView> Build(Node& parent);

    void Activate() override;

private:
    Handle<LeaderboardRow> BuildRow() override;
    void OnPlayerDespawn(const Handle<Player>& player) override;
};

} // namespace Corvel
