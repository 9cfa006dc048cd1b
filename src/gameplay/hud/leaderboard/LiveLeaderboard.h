#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "gameplay/match/notifications/Activable.h"
#include "ui/widgets/variants/ActivatableVariantView.h"

#include <vector>

namespace Corvel {

class Player;
class ZoneManager;

/// What every live leaderboard does: while it is activated, it is shown the players in order whenever that changes.
class LiveLeaderboard : public Activable {
public:
    using Players = std::vector<Handle<Player>>;

    /// How many of the best are always listed.
    static constexpr int LeaderboardRows = 3;

    void Activate() override;
    void Deactivate() override;

protected:
    /// From 1; -1 when the local player is not among them.
    static int LocalRankIn(const Players& ordered);

    /// The best first, as the player is meant to see them.
    virtual void ShowRanking(const Players& ordered) = 0;
    /// By default, any number of despawns cause one refresh in the next frame.
    virtual void OnPlayerDespawn(const Handle<Player>& player);
    void Refresh();

private:
    void ZonesChanged(const Players& players);
    Task<> DeferRefresh(CancellationToken token);

    CachedService<ZoneManager> _zoneManager;
    Players _displayOrder;
};

/// The place of the leaderboard, whose kind goes by cohort.
class LeaderboardContainerView final : public ActivatableVariantView<LiveLeaderboard> {};

} // namespace Corvel
