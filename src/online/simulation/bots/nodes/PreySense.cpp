/*
 * Picks the point of an enemy trail that a bot should attack, and judges whether the attack can
 * pay off. FindPrey weighs trails close to the bot against farther points of massive ones.
 * TryFindReturnNeck may then offer a nearer point on the owner's way home, and StrikePoint turns a
 * chosen point into a goal that leads through the trail. Nothing is kept between calls: the
 * functions read the bot and its frame, and return their answer.
 */
#include "online/simulation/bots/nodes/PreySense.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/movement/SpeedUtils.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation::PreySense {
namespace {

using namespace BotSenses;
using namespace EntityHelpers;
using namespace SpeedUtils;

constexpr Fixed ExposedTrailSeeDistance = 20;
constexpr Fixed HeadAvoidDistance = 8;
constexpr Fixed NeckImminentRange = 12;
constexpr Fixed WallStrikeLeadDistance = 4;
constexpr Fixed BoostedSpeedFactor = 1.25_fx;
constexpr Fixed RimBand = 3;
// The three point limits are compared with the number of points that SampleTrail returns, not with
// the raw points of the trail.
constexpr std::size_t ExposedTrailMinPoints = 80;
constexpr std::size_t RimTrailMinPoints = 20;
constexpr std::size_t BoostedRimTrailMinPoints = 12;

PointSpan TrailPointsOf(const Frame& frame, Entity player) {
    return frame.TrailsGrid().GetPoints(TrailOf(frame, player));
}

// An owner can appear several times, once for each overlapping edge that passes the filter. The
// query itself leaves out the bot's own trail.
std::vector<Prey> EnemyTrailsWithin(const AIContextUser& bot, FixedVector2 center, Fixed radius) {
    std::vector<CircleEdgeOverlap> overlaps;
    bot.Match.TrailsGrid().Edges().FindCircleOverlaps({bot.Self, center, radius}, overlaps,
                                                      {.Excluded = bot.OwnTrail()});
    std::vector<Prey> found;
    for (const CircleEdgeOverlap& overlap : overlaps) {
        const Entity owner = OwnerOf(bot.Match, overlap.OtherEdge.Owner);
        if (bot.Match.Has<ActiveState>(owner) && !TeamUtils::AreSameTeam(bot.Match, bot.Self, owner)) {
            found.push_back({owner, overlap.ContactPoint});
        }
    }
    return found;
}

/// The points of massive enemy trails that are in range, and too far behind their owners to be defended.
std::vector<Prey> ExposedTrailPoints(const AIContextUser& bot) {
    std::vector<Prey> exposed;
    for (const Entity enemy : Enemies(bot)) {
        // An enemy without a massive trail yields an empty list, so the inner loop does nothing
        // for it.
        for (const FixedVector2 point :
             HasMassiveTrail(bot.Match, enemy) ? Sparse(TrailPointsOf(bot.Match, enemy)) : PointList()) {
            if (DistanceSquared(point, bot.Position()) <= Square(ExposedTrailSeeDistance) &&
                DistanceSquared(point, PositionOf(bot.Match, enemy)) > Square(HeadAvoidDistance)) {
                exposed.push_back({enemy, point});
            }
        }
    }
    return exposed;
}

} // namespace

// Two rounds with different measures. Trails in sight compete by squared distance divided by the
// owner's softness factor: at softness 1, a trail 6 units off scores 36 / 4 = 9 and beats one at 4
// units and softness 0, which scores 16. The winner then meets the exposed points on plain
// distance.
std::optional<Prey> FindPrey(const AIContextUser& bot, Fixed seeDistance) {
    const auto distanceOf = [&](const Prey& prey) { return DistanceSquared(prey.Point, bot.Position()); };
    const auto scoreOf = [&](const Prey& prey) {
        return distanceOf(prey) / Square(1 + TeamUtils::VictimSoftness(bot.Match, prey.Owner));
    };
    std::vector<Prey> candidates = ExposedTrailPoints(bot);
    if (const auto seen = EnemyTrailsWithin(bot, bot.Position(), seeDistance); !seen.empty()) {
        // Placed first, because the minimum keeps the earliest of equal candidates, so a tie goes
        // to the trail in sight.
        candidates.insert(candidates.begin(), std::ranges::min(seen, {}, scoreOf));
    }
    return candidates.empty() ? std::nullopt : std::optional(std::ranges::min(candidates, {}, distanceOf));
}

Entity TryGetPreyNear(const AIContextUser& bot, FixedVector2 point) {
    const auto found = EnemyTrailsWithin(bot, point, PreyCheckRadius);
    return found.empty() ? Entity{} : found.front().Owner;
}

std::optional<FixedVector2> TryFindReturnNeck(const AIContextUser& bot, const Prey& prey) {
    const Frame& frame = bot.Match;
    const FixedVector2 head = PositionOf(frame, prey.Owner);
    const PointSpan home = frame.ZonesGrid().GetPoints(ZoneOf(frame, prey.Owner));
    if (ZoneUtils::NearestPointDistance(home, head) > NeckImminentRange) {
        return std::nullopt;
    }
    // The stretch that the prey is about to lay must be crossed before the prey gets to its door.
    const FixedVector2 door = ZoneUtils::NearestPoint(home, head);
    const FixedVector2 neck = ZoneUtils::ClosestPointOnEdge(bot.Position(), head, door);
    const Fixed way = Distance(bot.Position(), neck);
    // Both sides are seconds. With 4 units to go at speed 5 the bot counts (4 + 2) / 5 = 1.2,
    // which beats a prey that is 8 units from its door at the same speed and needs 1.6.
    const bool isInTime = (way + BankRaceMargin) / SustainedSpeed(frame, bot.Self) <
                          Distance(head, door) / CurrentVelocity(frame, prey.Owner);
    return isInTime && way < Distance(bot.Position(), prey.Point) ? std::optional(neck) : std::nullopt;
}

FixedVector2 StrikePoint(const AIContextUser& bot, const Prey& prey) {
    const ArenaConfig& arena = bot.Arena();
    const FixedVector2 through = Beyond(bot.Position(), prey.Point, ReachRadius);
    if (arena.Contains(through)) {
        return through;
    }
    // A trail on the wall cannot be crossed, only run along.
    const FixedVector2 lead = arena.SmoothInwardNormal(prey.Point).TurnedRight() * WallStrikeLeadDistance;
    const PointList sides{InsideWall(arena, prey.Point + lead), InsideWall(arena, prey.Point - lead)};
    // Of the two points along the wall, the one closer to the prey's trail wins, so the bot runs
    // along the trail and not away from it.
    return MinBy(sides, [&](FixedVector2 side) {
        return ZoneUtils::NearestPointDistanceSquared(TrailPointsOf(bot.Match, prey.Owner), side);
    });
}

bool CanWinTrailRace(const AIContextUser& bot, const Prey& prey) {
    const Frame& frame = bot.Match;
    // Without a trail of its own the bot has nothing that could be cut, so there is no race to
    // lose.
    if (bot.TrailPoints().empty()) {
        return true;
    }
    const Fixed myWay = DistanceSquared(bot.Position(), prey.Point);
    const Fixed theirWay = ZoneUtils::NearestPointDistanceSquared(bot.TrailPoints(), PositionOf(frame, prey.Owner));
    const Fixed boldness = 1 + TeamUtils::VictimSoftness(frame, prey.Owner) / 4;
    // Squared travel times, cross-multiplied to avoid roots and divisions. At equal speeds, 11
    // units against 10 loses at softness 0 (121 against 100) but wins at softness 1 (121 against
    // 125).
    return myWay * Square(CurrentVelocity(frame, prey.Owner)) <
           theirWay * Square(SustainedSpeed(frame, bot.Self)) * boldness;
}

bool IsBoosted(const Frame& frame, Entity player) {
    return CurrentVelocity(frame, player) > BoostedSpeedFactor * BaselineSpeed(frame);
}

bool HasMassiveTrail(const Frame& frame, Entity player) {
    const PointList samples = SampleTrail(TrailPointsOf(frame, player));
    if (samples.size() >= ExposedTrailMinPoints) {
        return true;
    }
    const auto isOnRim = [&](FixedVector2 point) { return frame.Arena().IsNearWall(point, RimBand); };
    // More than half of the samples must lie in the rim band: of 20 samples, 10 are too few and 11
    // are enough.
    return samples.size() >= (IsBoosted(frame, player) ? BoostedRimTrailMinPoints : RimTrailMinPoints) &&
           2 * std::ranges::count_if(samples, isOnRim) > std::ssize(samples);
}

} // namespace Corvel::Simulation::PreySense
