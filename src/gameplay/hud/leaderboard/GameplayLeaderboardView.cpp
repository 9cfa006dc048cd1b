/*
 * Shows the ranking in four fixed rows: three for the best and a last one for a local player
 * ranked below them. Activate prepares the rows and then starts the base class, which hands each
 * new order to ShowRanking. That fills or hides every row and afterwards compares the local
 * player's rank with the last one, to celebrate a climb on the row that now shows them.
 */
#include "gameplay/hud/leaderboard/GameplayLeaderboardView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/GameplayRankingConfig.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/match/player/Player.h"
#include "ui/kit/Kit.h"

#include <utility>

namespace Corvel {

namespace {

/// Shorter texts let the stripes be shorter.
constexpr float NoDecimalsOffsetX = 50.f;
constexpr float ShowPercentageInTopBarOffsetX = 140.f;
/// From the stripe's round end.
constexpr float PercentInset = 30.f;

} // namespace

Ref<GameplayLeaderboardView> GameplayLeaderboardView::Build(Node& parent, LeaderboardRowStyle style) {
    Draft root(parent, "Leaderboard");
    auto& view = Kit::Place(root).Fill().Add<GameplayLeaderboardView>();
    for (int i = 0; i <= LeaderboardRows; ++i) {
        const auto row = GameplayLeaderboardRowView::Build(root, style);
        Kit::Place(row->Owner()).On(Anchor::TopRight, 0.f, -GameplayLeaderboardRowView::Pitch * static_cast<float>(i));
        view._rows.emplace_back(row);
    }
    return root.Wake(view);
}

void GameplayLeaderboardView::Activate() {
    // No earlier rank is known, so the first ranking after activation counts as no climb.
    _lastLocalPlayerRank = -1;
    float tuck = 0.f;
    if (HudFeatures::IsRankingActive()) {
        const GameplayRankingConfig& ranking = FeatureManager::Configuration().GameplayRanking.Config();
        // A share moved to the top bar frees the most room, so it decides before the missing
        // decimals do: 140, else 50, else 0, which gives a row its full width back.
        tuck = ranking.ShowPercentageInTopBar ? ShowPercentageInTopBarOffsetX
                                              : (ranking.NoDecimals ? NoDecimalsOffsetX : 0.f);
    }
    for (const auto& row : _rows) {
        row->Activate();
        row->Shorten(tuck);
        row->SetPercentInset(PercentInset);
    }
    // Comes after the rows are ready, because it refreshes at once and so fills them with the
    // settings they have just read.
    LiveLeaderboard::Activate();
}

void GameplayLeaderboardView::Deactivate() {
    // The updates stop first, so that none of them fills a row that is being hidden.
    LiveLeaderboard::Deactivate();
    for (const auto& row : _rows) {
        row->Deactivate();
    }
}

void GameplayLeaderboardView::ShowRanking(const Players& ordered) {
    const int localRank = LocalRankIn(ordered);
    for (int i = 0; i <= LeaderboardRows; ++i) {
        // The last row is the player's own, and is used only below the others.
        const int rank = i < LeaderboardRows ? i + 1 : localRank;
        // The first test matters for the last row only: a local rank of 7 is over 3 and shows
        // `ordered[6]`, while 2, or -1 for none, hides the row. The others hide rows when there
        // are too few players or the player has no zone.
        if (rank > i && rank <= std::ssize(ordered) && ordered[rank - 1]->PlayerZone()) {
            _rows[i]->Fill(ordered[rank - 1]);
            _rows[i]->SetRank(rank);
        } else {
            _rows[i]->Disable();
        }
    }
    // The rows must be filled by now, since they play their effects only when they hold the local
    // player.
    HandleLocalPlayerRankChange(localRank);
}

void GameplayLeaderboardView::HandleLocalPlayerRankChange(int rank) {
    const int previous = std::exchange(_lastLocalPlayerRank, rank);
    // Only a smaller number than before is a climb. Coming back from -1 is not, as every rank is
    // above it.
    if (rank < 1 || rank >= previous) {
        return;
    }
    // Ranks from 4 on share the last row: a climb from 8 to 6 plays on index 3, one from 5 to 2 on
    // index 1.
    GameplayLeaderboardRowView& row = *_rows[std::min(rank - 1, LeaderboardRows)];
    row.PlayRankUpVfx();
    if (rank == 1) {
        row.PlayFirstPlaceAnimation();
    }
}

} // namespace Corvel
