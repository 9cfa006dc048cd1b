/*
 * Keeps one row per shown player and moves it to the slot of that player's rank. Each new ranking
 * is compared with the rows on show: known players are updated in place, new ones get a row from
 * the pool, and those no longer shown are sent out. `_rows` holds the rows in use by player id,
 * while `_allRows` holds every row built, so a row on its way out is in the second but not in the
 * first.
 */
#include "gameplay/hud/leaderboard/SlidingLeaderboard.h"

#include "engine/canvas/RectTransform.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"
#include "gameplay/match/player/Player.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float MoveSeconds = 0.25f;

} // namespace

// Ranks past the end of the board share one slot just below the last row. Rank 1 gives 0 and rank
// 2 one pitch down, but a local player far behind goes no lower than the first unlisted rank.
Vector2 SlidingLeaderboard::GetPositionPerRank(int rank) {
    return {0.f, -GameplayLeaderboardRowView::Pitch * static_cast<float>(std::min(rank - 1, LeaderboardRows))};
}

void SlidingLeaderboard::Deactivate() {
    LiveLeaderboard::Deactivate();
    _rows.clear();
    // Goes over `_allRows`, because rows that are still leaving are no longer in `_rows`.
    for (const auto& row : _allRows) {
        ReleaseToPool(*row);
    }
}

Handle<LeaderboardRow> SlidingLeaderboard::RowOf(const Player& player) const {
    const auto found = _rows.find(player.ID());
    return found == _rows.end() ? nullptr : found->second;
}

void SlidingLeaderboard::ShowRanking(const Players& ordered) {
    std::map<int, Handle<LeaderboardRow>> leaving = _rows;
    for (int rank = 1; rank <= std::ssize(ordered); ++rank) {
        const Handle<Player>& player = ordered[rank - 1];
        if (rank > LeaderboardRows && !player->IsLocalPlayer()) {
            continue;
        }
        leaving.erase(player->ID());
        if (const auto row = RowOf(*player)) {
            UpdatePlayerRank(*row, player, rank);
        } else {
            EnterLeaderboard(player, rank);
        }
    }
    for (const auto& [id, row] : leaving) {
        ExitLeaderboard(id);
    }
}

void SlidingLeaderboard::EnterLeaderboard(const Handle<Player>& player, int rank) {
    LeaderboardRow& row = GetFromPool();
    _rows[player->ID()] = row;
    row.Owner().SetActive(true);
    row.Activate();
    row.Group().SetAlpha(1.f);
    row.Fill(player);
    row.SetRank(rank);
    RectTransform::Of(row.Owner()).SetAnchoredPosition(GetPositionPerRank(rank));
    OnRowEntered(row, rank);
}

void SlidingLeaderboard::UpdatePlayerRank(LeaderboardRow& row, const Handle<Player>& player, int rank) {
    row.Fill(player);
    if (rank == row.CurrentRank()) {
        return;
    }
    row.SetRank(rank);
    // An entry still running would fight the new move, and its fade, cut short, could leave the
    // row half transparent, hence the alpha below.
    Tween::KillAll(row.Owner());
    row.Group().SetAlpha(1.f);
    Tween::AnchoredMove(RectTransform::Of(row.Owner()), GetPositionPerRank(rank), MoveSeconds);
    if (rank == 1) {
        row.PlayFirstPlaceAnimation();
    }
}

void SlidingLeaderboard::ExitLeaderboard(int playerId) {
    // The row leaves the map now but stays active until it is released, so the pool cannot hand it
    // out while it moves away.
    if (const auto entry = _rows.extract(playerId)) {
        LeaderboardRow& row = *entry.mapped();
        Tween::KillAll(row.Owner());
        row.SetRank(-1);
        OnRowExited(row);
    }
}

LeaderboardRow& SlidingLeaderboard::GetFromPool() {
    const auto free = std::ranges::find_if(_allRows, [](const auto& row) { return !row->Owner().ActiveSelf(); });
    return free == _allRows.end() ? *_allRows.emplace_back(BuildRow()) : **free;
}

void SlidingLeaderboard::ReleaseToPool(LeaderboardRow& row) {
    Tween::KillAll(row.Owner());
    row.Deactivate();
    row.Owner().SetActive(false);
}

} // namespace Corvel
