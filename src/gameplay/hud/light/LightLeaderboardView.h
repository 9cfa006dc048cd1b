#pragma once

#include "engine/scene/Node.h"
#include "gameplay/hud/leaderboard/SlidingLeaderboard.h"

namespace Corvel {

class LeaderboardRow;
class Player;

/// The light screen's board. Rows fly in and out, and what does not concern the player is reordered only now and then.
class LightLeaderboardView final : public SlidingLeaderboard {
public:
    static Ref<LightLeaderboardView> Build(Node& parent);

    void Activate() override;

private:
    void ShowRanking(const Players& ordered) override;
    void OnPlayerDespawn(const Handle<Player>& /*player*/) override { Refresh(); }
    Handle<LeaderboardRow> BuildRow() override;
    void OnRowEntered(LeaderboardRow& row, int rank) override;
    void OnRowExited(LeaderboardRow& row) override;
    bool IsThrottled(int localRank) const;

    float _lastUpdate = 0.f;
    float _introBlockUntil = 0.f;
    int _lastPlayerRank = -1;
    bool _isIntro = false;
};

} // namespace Corvel
