/*
 * Answers questions about teams from the state of the frame: who belongs to which team, which
 * ground a team holds, where its players may come back, and how much a bot is handicapped. Nothing
 * here changes the frame. Membership comes from PlayerTeam, which is set even without team rules,
 * so callers that care about the rules go through TeamUnderRules. Lookups that find nothing return
 * an empty optional or an empty entity.
 */
#include "online/simulation/teams/TeamUtils.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/movement/SpeedUtils.h"

namespace Corvel::Simulation::TeamUtils {
namespace {

constexpr Fixed TeamSpawnSpreadRadius = 2;
constexpr std::uint32_t SpawnSpreadDirections = 8;

/// The record is a BotInfo or a RuntimePlayer; either may come from a peer.
template <class Record>
std::optional<TeamBattleSeat> SeatOf(const Frame& frame, const Record& record) {
    if (record.TeamId < 0 || record.TeamId >= ResolveComposition(frame.Config()).TeamCount) {
        return std::nullopt;
    }
    return TeamBattleSeat{record.TeamId, record.TeamSlotIndex};
}

// True when at least one linked human exists and all of them are on this team. A single human
// elsewhere makes it false, and a human without a PlayerRef is passed over.
bool HasOnlyHumansOfTeam(const Frame& frame, int teamId) {
    bool hasHuman = false;
    for (const Entity human : frame.Filter<PlayerTeam, PlayerLink>(Without<Bot>{})) {
        if (!frame.Get<PlayerLink>(human).PlayerRef) {
            continue;
        }
        if (TeamOf(frame, human) != teamId) {
            return false;
        }
        hasHuman = true;
    }
    return hasHuman;
}

} // namespace

// A team battle with one player per team counts as having no team rules.
bool UsesTeamRules(const Frame& frame) {
    return ResolveComposition(frame.Config()).PlayersPerTeam > 1;
}

std::optional<TeamBattleSeat> TryResolveSeat(const Frame& frame, Entity player) {
    const RuntimeConfig& config = frame.Config();
    if (!config.IsTeamBattle() || !frame.Has<PlayerId>(player)) {
        return std::nullopt;
    }
    if (frame.Has<Bot>(player)) {
        // Bot ids follow on from MaxPlayers: with 6 players, id 8 is Bots[2]. An id below
        // MaxPlayers turns into a huge index and fails the check, and the 64-bit subtraction
        // cannot overflow.
        const auto index =
            static_cast<std::size_t>(std::int64_t{frame.Get<PlayerId>(player).Value} - config.MaxPlayers);
        return index < config.Bots.size() ? SeatOf(frame, config.Bots[index]) : std::nullopt;
    }
    const RuntimePlayer* data = frame.PlayerData(frame.GetOrDefault<PlayerLink>(player).PlayerRef);
    return data ? SeatOf(frame, *data) : std::nullopt;
}

std::optional<int> TeamOf(const Frame& frame, Entity player) {
    const auto* team = frame.TryGet<PlayerTeam>(player);
    return team ? std::optional(team->TeamId) : std::nullopt;
}

// Empty without team rules, even though each player then has a team id of his own.
std::optional<int> TeamUnderRules(const Frame& frame, Entity player) {
    return UsesTeamRules(frame) ? TeamOf(frame, player) : std::nullopt;
}

bool AreSameTeam(const Frame& frame, Entity a, Entity b) {
    // The check on the first player keeps two players without a team from matching as equal empty
    // values. Nobody is his own teammate.
    return a != b && frame.Has<PlayerTeam>(a) && TeamOf(frame, a) == TeamOf(frame, b);
}

std::optional<int> TryGetZoneTeam(const Frame& frame, Entity zone) {
    const auto* team = frame.TryGet<ZoneTeam>(zone);
    // The zone's own tag wins; the owner's team stands in for a zone that is not tagged yet.
    return team ? team->TeamId : TeamOf(frame, EntityHelpers::OwnerOf(frame, zone));
}

bool IsLiving(const Frame& frame, Entity player) {
    return frame.Has<ActiveState>(player) && !frame.Has<AwaitingTeamRevive>(player) && !frame.Has<Destroyed>(player);
}

std::vector<Entity> ZonesOf(const Frame& frame, int teamId) {
    auto zones = frame.Filter<Zone, ZoneArea, ZoneTeam>(Without<Destroyed>{}).Collect();
    std::erase_if(zones, [&](Entity zone) {
        // Zones with an unusable outline are left out, so LargestZoneOf cannot return one.
        return frame.Get<ZoneTeam>(zone).TeamId != teamId ||
               !ZoneUtils::AreZonePointsValid(frame.ZonesGrid().GetPoints(zone));
    });
    return zones;
}

Entity LargestZoneOf(const Frame& frame, int teamId) {
    const auto zones = ZonesOf(frame, teamId);
    return zones.empty() ? Entity{}
                         : std::ranges::max(zones, {}, [&](Entity zone) { return frame.Get<ZoneArea>(zone).Value; });
}

// Returns the first match, not the nearest. The bounds are grown by the same tolerance as the
// outline test, or a point just outside the zone would be ruled out too early.
Entity TryFindContainingTeamZone(const Frame& frame, int teamId, FixedVector2 point, Fixed tolerance, Entity excluded) {
    for (const Entity zone : frame.Filter<Zone, ZoneTeam>(Without<Destroyed>{})) {
        if (zone != excluded && frame.Get<ZoneTeam>(zone).TeamId == teamId &&
            frame.Get<Zone>(zone).Bounds.Grown(tolerance).Contains(point) &&
            ZoneUtils::IsInsideOrNear(frame.ZonesGrid().GetPoints(zone), point, tolerance)) {
            return zone;
        }
    }
    return {};
}

bool IsTrailUnderFriendlyArea(const Frame& frame, Entity trailPlayer, FixedVector2 hitPosition) {
    const auto team = TeamUnderRules(frame, trailPlayer);
    return team && TryFindContainingTeamZone(frame, *team, hitPosition);
}

std::optional<FixedVector2> TryPickTeamTerritoryCenter(const Frame& frame, Entity player) {
    const auto team = TeamUnderRules(frame, player);
    const PointSpan outline = frame.ZonesGrid().GetPoints(team ? LargestZoneOf(frame, *team) : Entity{});
    auto center = ZoneUtils::TryCalculatePolygonCentroid(outline);
    // The centroid of a bent outline, such as a crescent, can lie outside it, so a point found
    // inside takes its place.
    if (!center || !ZoneUtils::ContainsPoint(outline, *center)) {
        center = ZoneUtils::TryFindInteriorPoint(outline);
    }
    if (!center) {
        return std::nullopt;
    }
    // Teammates who come back together land in different directions from the centre.
    const Fixed angle = TwoPi * (player.Index % SpawnSpreadDirections) / SpawnSpreadDirections;
    // An index of 10 gives direction 10 % 8 = 2, a quarter turn, at 2 units from the centre.
    const FixedVector2 spread = *center + FixedVector2::FromAngle(angle) * TeamSpawnSpreadRadius;
    // Where the ground is too narrow for the spread, the centre itself is used.
    return ZoneUtils::ContainsPoint(outline, spread) ? spread : *center;
}

// Weighs distance by speed, so a fast enemy counts as nearer. With no enemy about, the result is
// the largest Fixed.
Fixed NearestEnemyDistanceSq(const Frame& frame, int selfTeamId, FixedVector2 position) {
    Fixed nearest = Fixed::MaxValue();
    for (const Entity player : frame.Filter<PlayerTeam, Transform2D, ActiveState>()) {
        if (TeamOf(frame, player) != selfTeamId) {
            // An enemy at twice the baseline speed has a slowness of 0.5, so at a distance of 10
            // his 100 becomes 25, as if he were 5 away.
            const Fixed slowness = SpeedUtils::BaselineSpeed(frame) / SpeedUtils::SustainedSpeed(frame, player);
            nearest =
                Min(nearest, DistanceSquared(position, EntityHelpers::PositionOf(frame, player)) * Square(slowness));
        }
    }
    return nearest;
}

Fixed BotHandicap(const Frame& frame, Entity bot) {
    const RuntimeConfig& config = frame.Config();
    const auto team = TeamUnderRules(frame, bot);
    if (config.FriendlyBotHandicap <= 0 || !team || !frame.Has<Bot>(bot)) {
        return 0;
    }
    const int chosenTeam = config.FriendlyBotHandicapTeamOverride;
    // A team set in the configuration overrides the rule; a negative setting gives the handicap to
    // the team that has all the humans.
    const bool applies = chosenTeam >= 0 ? *team == chosenTeam : HasOnlyHumansOfTeam(frame, *team);
    return applies ? Clamp01(config.FriendlyBotHandicap) : Fixed();
}

// Reports the handicap only when the configuration lets others take account of it; otherwise each
// victim counts as 0.
Fixed VictimSoftness(const Frame& frame, Entity victim) {
    return frame.Config().HandicapAwarenessEnabled ? BotHandicap(frame, victim) : Fixed();
}

Fixed TeamSoftness(const Frame& frame, int teamId) {
    for (const Entity bot : frame.Filter<PlayerTeam, Bot>()) {
        if (TeamOf(frame, bot) == teamId) {
            // The first bot can speak for its team, because the handicap depends on the team and
            // the configuration, not on the single bot. A team without bots gets 0.
            return VictimSoftness(frame, bot);
        }
    }
    return 0;
}

} // namespace Corvel::Simulation::TeamUtils
