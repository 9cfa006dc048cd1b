/*
 * Orders the players leader first, remembers the leader's owner ID and writes king flags and crown
 * ranks back to the players. With crown progression on, ranks are rewritten at each call that
 * finds a leader; otherwise flags change only with the leader. The event for a new king comes
 * last, when the flags are already set.
 */
#include "gameplay/match/control/CrownRanking.h"

#include "core/signals/EventBus.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/match/player/Player.h"

#include <utility>

namespace Corvel {

namespace {

constexpr int CrownedRanks = 3;
constexpr int NoRank = -1;

} // namespace

void CrownRanking::OnZonesChanged(const Players& players) {
    const Players& ranked = EarlyProgressInterpolationSession::Order(players, _shownRankOrder);
    if (ranked.empty() || !ranked.front()) {
        return;
    }
    const Handle<Player> leader = ranked.front();
    // The exchange stores the new ID and yields the old one, so a repeated leader gives false.
    const bool isNewKing = std::exchange(_currentKingId, leader->OwnerID()) != leader->OwnerID();
    if (FeatureManager::Configuration().CrownProgression.IsEnabled()) {
        UpdateCrownRanks(ranked);
    } else if (isNewKing) {
        UpdateKingStatus(ranked);
    }
    if (isNewKing) {
        EventBus::FireNewKingSet(leader);
    }
}

void CrownRanking::UpdateCrownRanks(const Players& ranked) {
    for (int rank = 0; rank < std::ssize(ranked); ++rank) {
        if (ranked[rank]) {
            ranked[rank]->SetIsKing(rank == 0, rank < CrownedRanks ? rank : NoRank);
        }
    }
}

void CrownRanking::UpdateKingStatus(const Players& ranked) {
    for (const Handle<Player>& player : ranked) {
        if (!player) {
            continue;
        }
        const bool isKing = player->OwnerID() == _currentKingId;
        // The former king still carries the flag and is cleared here.
        if (isKing || player->IsKing()) {
            player->SetIsKing(isKing, NoRank);
        }
    }
}

} // namespace Corvel
