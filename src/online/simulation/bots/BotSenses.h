#pragma once

#include "online/simulation/bots/AIContextUser.h"

/// What the leaves, the perception and the planner all want to know.
namespace Corvel::Simulation::BotSenses {

/// A way home that has moved by no more than this is not worth a new path.
inline constexpr Fixed DoorStickRadius = 6;

/// The first of the points with the lowest cost, which is worked out once for each. There must be a point.
template <class Cost>
FixedVector2 MinBy(PointSpan points, Cost costOf) {
    Require(!points.empty(), "There is no point to choose from.");
    FixedVector2 best = points.front();
    auto lowest = costOf(best);
    for (const FixedVector2 point : points.subspan(1)) {
        if (const auto cost = costOf(point); cost < lowest) {
            lowest = cost;
            best = point;
        }
    }
    return best;
}

/// The active players of other teams, in entity order; none for a bot without a team.
std::vector<Entity> Enemies(const AIContextUser& bot);
std::optional<FixedVector2> TryGetNearestEnemy(const AIContextUser& bot);
/// The players of other teams who wait to respawn.
std::vector<Entity> DownedEnemies(const AIContextUser& bot);
bool HasDownedEnemy(const AIContextUser& bot);
/// The other active bots of its team, in entity order.
std::vector<Entity> MateBots(const AIContextUser& bot);
/// No other bot of the team is nearer to the target.
bool IsClosestDefender(const AIContextUser& bot, FixedVector2 target);
/// The first of the team's active bots stays near home.
bool IsTeamGoalkeeper(const AIContextUser& bot);
/// Zero unless the bot is humanised.
Fixed Handicap(const AIContextUser& bot);

/// The points of a trail that lie half a unit apart, so that counts do not depend on speed.
PointList SampleTrail(PointSpan points);
Fixed EstimateTrailLength(PointSpan points);
Fixed DistanceToOwnZone(const AIContextUser& bot);
/// How long the present plan will take, or the way home without one.
Fixed RemainingTourSeconds(const AIContextUser& bot);
/// None while the match clock does not run.
std::optional<Fixed> SecondsLeft(const Frame& frame);

/// Every fourth point: plenty for a scan of an outline or a trail.
PointList Sparse(PointSpan points);
/// The point of the outline that is cheapest to reach, each unit closer than `radius` to a threat costing two.
FixedVector2 SafestZoneDoor(PointSpan outline, FixedVector2 from, PointSpan threats, Fixed radius);
/// The point so far beyond the target, seen from `from`.
FixedVector2 Beyond(FixedVector2 from, FixedVector2 target, Fixed distance);
/// Makes this the only goal, unless the only goal already lies close to it.
void HeadForDoor(NavigationAgent& agent, FixedVector2 door);

/// Goals along the wall from one of its points, a step apart, and the length of wall that they cover.
struct WallWalk {
    PointList Goals;
    /// How far along the wall each goal lies.
    std::vector<Fixed> Walked;
    Fixed Length;
};

/// Stops early where the straight way between two goals would leave the arena.
WallWalk WalkWall(const ArenaConfig& arena, std::size_t fromIndex, bool isForward, Fixed step, Fixed length);
/// A point of the wall moved just inside.
FixedVector2 InsideWall(const ArenaConfig& arena, FixedVector2 point);

} // namespace Corvel::Simulation::BotSenses
