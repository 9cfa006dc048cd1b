/*
 * Rebuilds the leaderboard on verified frames in which some zone carries ZoneUpdated. Owners of
 * live zones are ranked by their area, players without such a zone join with an area of 0, and
 * entries found only in the previous list are appended below them. The top entity before and after
 * the rebuild decides whether a leader change is emitted.
 */
#include "online/simulation/match/LeaderboardSystems.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/zones/ZoneCommit.h"

namespace Corvel::Simulation {
namespace {

using Ranking = FrameList<LeaderboardEntry>;

/// Nobody leads with no more than this percentage of a fresh spawn zone.
constexpr int LeaderPercentOfSpawnZone = 110;

// Components that the player lacks read as their defaults, so no KillCount means 0 kills, and a
// player without a team gets -1.
LeaderboardEntry EntryOf(const Frame& frame, Entity player, Fixed area) {
    const auto skin = frame.GetOrDefault<Skin>(player);
    return {.Name = frame.GetOrDefault<NameTag>(player).Value,
            .SkinId = skin.SkinId,
            .OutfitId = skin.OutfitId,
            .Area = ZoneUtils::GetZonePercentage(frame, area),
            .Kills = frame.GetOrDefault<KillCount>(player).Value,
            .Deaths = frame.GetOrDefault<DeathCount>(player).Value,
            .PlayerEntity = player,
            .TeamId = TeamUtils::TeamOf(frame, player).value_or(-1)};
}

Ranking RankPlayers(const Frame& frame) {
    Ranking ranking;
    for (const Entity zone : frame.Filter<PlayerEntityLink, ZoneArea>(Without<Destroyed>{})) {
        // A zone can outlast its owner. It gives no entry then, though the owner's old one may
        // come back through AppendLeavers.
        if (const Entity player = EntityHelpers::OwnerOf(frame, zone); frame.Exists(player)) {
            ranking.push_back(EntryOf(frame, player, frame.Get<ZoneArea>(zone).Value));
        }
    }
    // Players without a live zone still belong on the board. The search keeps those already ranked
    // through a zone from being listed twice.
    for (const Entity player : frame.Filter<PlayerLink, NameTag, Skin>()) {
        if (std::ranges::find(ranking, player, &LeaderboardEntry::PlayerEntity) == ranking.end()) {
            ranking.push_back(EntryOf(frame, player, 0));
        }
    }
    // Area is compared first and kills only break ties: 12 percent with no kills ranks above 11
    // percent with nine. Entries equal in both keep the order in which they were added.
    std::ranges::stable_sort(ranking, std::greater(),
                             [](const LeaderboardEntry& entry) { return std::pair(entry.Area, entry.Kills); });
    return ranking;
}

void AppendLeavers(Ranking& ranking, const Ranking& previous, int maxPlayers) {
    for (LeaderboardEntry entry : previous) {
        // The entity alone is not enough, because an entry kept from an earlier rebuild has none.
        // Name and skin together then recognise a player who has come back, so the old entry is
        // dropped.
        const auto isSamePlayer = [&](const LeaderboardEntry& other) {
            return (entry.PlayerEntity && other.PlayerEntity == entry.PlayerEntity) ||
                   (other.Name == entry.Name && other.SkinId == entry.SkinId);
        };
        if (std::ranges::any_of(ranking, isSamePlayer)) {
            continue;
        }
        // This is a copy, so the previous list stays intact for the leader comparison. The last
        // known area, kills and team are kept.
        entry.PlayerEntity = {};
        ranking.push_back(entry);
        if (std::ssize(ranking) >= maxPlayers) {
            return;
        }
    }
}

LeaderboardEntry TopOf(const Ranking& ranking) {
    // An empty ranking gives an entry without an entity, so the first rebuild compares its leader
    // with none.
    return ranking.empty() ? LeaderboardEntry{} : ranking.front();
}

} // namespace

void InitializeLeaderboardSystem::OnInit(Frame& frame) {
    frame.GetOrAddSingleton<Leaderboard>();
}

void UpdateLeaderboardSystem::Update(Frame& frame) {
    if (frame.IsPredicted() || !frame.ExistsAny<ZoneUpdated>()) {
        return;
    }
    Ranking& stored = frame.GetOrAddSingleton<Leaderboard>().Entries;
    // The old list has to survive the rebuild, since both the leavers and the previous leader are
    // read from it.
    const Ranking previous = std::exchange(stored, RankPlayers(frame));
    AppendLeavers(stored, previous, frame.Config().MaxPlayers);

    const LeaderboardEntry top = TopOf(stored);
    if (const Entity previousLeader = TopOf(previous).PlayerEntity; top.PlayerEntity != previousLeader) {
        // The share is a fraction while Area is a percentage, so multiplying by 110 gives both the
        // margin and the unit. A radius of 3 covers about 28.3; in an arena of 2830 the share is
        // 0.01, and a leader needs more than 1.1 percent.
        const Fixed spawnShare = Pi * Square(frame.Settings().InitialZoneRadius) / frame.Arena().Area();
        const bool leads = top.Area > LeaderPercentOfSpawnZone * spawnShare;
        frame.Emit(EventOnLeaderChanged{previousLeader, leads ? top.PlayerEntity : Entity{}});
    }
    frame.Emit(EventOnZoneChanged{{}, {}, {}, /*IsZoneIncreased=*/true});

    // After the match the system that clears these no longer runs.
    if (!frame.ExistsAny<MatchTimer>()) {
        ZoneUtils::ClearUpdatedFlags(frame);
    }
}

} // namespace Corvel::Simulation
