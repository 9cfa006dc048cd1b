/*
 * Bounds the level count and the leaderboard size after the config is read, so that each road
 * level keeps its own claim bit.
 */
#include "meta/chapters/ChaptersV1Config.h"

#include "features/RemoteBounds.h"

namespace Corvel {

void ChaptersV1Config::OnAfterRead() {
    constexpr std::string_view Record = "ChaptersV1Config";
    RemoteBounds::Bound(Record, "LevelsAmount", LevelsAmount, 1, MostLevels);
    RemoteBounds::Bound(Record, "LeaderboardsTopEntries", LeaderboardsTopEntries, 0, MostLeaderboardEntries);
}

} // namespace Corvel
