/*
 * Feeds a leaderboard with the players in display order while it is active. Changes of zones pass
 * straight through to ShowRanking, while a despawn waits a frame and then reads the players anew.
 */
#include "gameplay/hud/leaderboard/LiveLeaderboard.h"

#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <algorithm>

namespace Corvel {

void LiveLeaderboard::Activate() {
    _zoneManager->ZonesChanged.Subscribe(this, &LiveLeaderboard::ZonesChanged);
    _zoneManager->PlayerDespawn.Subscribe(this, &LiveLeaderboard::OnPlayerDespawn);
    // Shows the current order at once, without waiting for the next change.
    Refresh();
}

void LiveLeaderboard::Deactivate() {
    // Drops a refresh that still waits for its frame, so that it doesn't reach a board already
    // deactivated.
    ClearMainTokenSource();
    if (const auto& roster = _zoneManager.TryGet()) {
        roster->ZonesChanged.UnsubscribeAll(this);
        roster->PlayerDespawn.UnsubscribeAll(this);
    }
}

int LiveLeaderboard::LocalRankIn(const Players& ordered) {
    const auto found =
        std::ranges::find_if(ordered, [](const Handle<Player>& player) { return player->IsLocalPlayer(); });
    // Turns the position into a rank: the first player gets 1.
    return found == ordered.end() ? -1 : static_cast<int>(found - ordered.begin()) + 1;
}

void LiveLeaderboard::Refresh() {
    // The players' despawns may be those of a scene that is being unloaded.
    if (const auto& roster = _zoneManager.TryGet()) {
        ZonesChanged(roster->Players());
    }
}

void LiveLeaderboard::ZonesChanged(const Players& players) {
    ShowRanking(EarlyProgressInterpolationSession::Order(players, _displayOrder));
}

void LiveLeaderboard::OnPlayerDespawn(const Handle<Player>& /*player*/) {
    // Each despawn asks for a token anew, which leaves a single refresh for several despawns in
    // one frame.
    DeferRefresh(InitMainTokenSource()).Forget();
}

Task<> LiveLeaderboard::DeferRefresh(CancellationToken token) {
    co_await NextFrame(token);
    Refresh();
}

} // namespace Corvel
