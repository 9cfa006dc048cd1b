/*
 * Supplies the conditions and actions of the bots' behaviour trees. Actions that choose a
 * destination write goals to the NavigationAgent; others request a path or set a straight one, and
 * FollowCurrentPath reports how the journey stands. The board links them: the search for enemy
 * trails stores a position, hunting turns it into goals, and the IsHunting flag holds that choice
 * until the bot arrives or heads home.
 */
#include "online/simulation/bots/nodes/BotNodes.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation::BotNodes {
namespace {

using namespace BotSenses;

constexpr Fixed RimSpacing = 8;
constexpr Fixed RimBoostAllowance = 1.5_fx;
constexpr Fixed MaxRimTargetDepth = 1;
constexpr Fixed EvadeRadius = 9;
constexpr Fixed ConnectPreferenceMargin = 2;
/// Two points closer than this, squared, give no direction.
constexpr Fixed CoincidentSq = 0.1_fx;

// Walks from point to point and wraps at the end of the outline, so both indices must be valid or
// the loop would not stop. Equal indices give zero.
Fixed ForwardArc(PointSpan wall, std::size_t from, std::size_t to) {
    Fixed arc;
    for (; from != to; from = (from + 1) % wall.size()) {
        arc += Distance(wall[from], ZoneUtils::PointAfter(wall, from));
    }
    return arc;
}

/// The goals of a ride along the wall to a target on it; none when the straight way is as fast.
PointList RimTransport(const AIContextUser& bot, FixedVector2 target) {
    const ArenaConfig& arena = bot.Arena();
    if (!bot.Match.Config().IsTeamBattle() || !bot.Match.Config().EdgeSlideEnabled ||
        !arena.IsNearWall(target, MaxRimTargetDepth)) {
        return {};
    }
    const std::size_t from = ZoneUtils::NearestPointIndex(arena.Points(), bot.Position());
    const std::size_t to = ZoneUtils::NearestPointIndex(arena.Points(), target);
    const Fixed forward = ForwardArc(arena.Points(), from, to);
    const Fixed arc = Min(forward, ForwardArc(arena.Points(), to, from));
    // Wall distance counts for two thirds, plus the way to the wall. An arc of 24 from 2 units
    // inside costs 24 / 1.5 + 2 = 18, so the ride is taken only if the straight way is longer than
    // 18.
    if (arc < RimSpacing ||
        arc / RimBoostAllowance + arena.DistanceToBoundary(bot.Position()) >= Distance(bot.Position(), target)) {
        return {};
    }
    // Min returns one of its two arguments unchanged, so the comparison is exact; equal arcs go
    // forward.
    PointList goals = WalkWall(arena, from, arc == forward, RimSpacing, arc).Goals;
    // The bot first has to get to the wall, so the ride begins at the wall point nearest to it.
    goals.insert(goals.begin(), InsideWall(arena, arena.Points()[from]));
    return goals;
}

FixedVector2 NearestEntryTarget(const AIContextUser& bot) {
    if (bot.ZonePoints().empty()) {
        return bot.ZoneCenter();
    }
    const auto enemy = TryGetNearestEnemy(bot);
    const FixedVector2 door =
        SafestZoneDoor(bot.ZonePoints(), bot.Position(), enemy ? PointSpan(&*enemy, 1) : PointSpan(), EvadeRadius);
    const bool isAtDoor = DistanceSquared(door, bot.Position()) <= CoincidentSq;
    // Aims two reach radii past the door, because the follower is content within one of its
    // waypoint and would otherwise stop short of the outline. A bot already at the door has no
    // usable heading from it, so the zone's centre gives the direction.
    return door +
           (isAtDoor ? DirectionTo(door, bot.ZoneCenter()) : DirectionTo(bot.Position(), door)) * (2 * ReachRadius);
}

PointList TeammateTrailPoints(const AIContextUser& bot) {
    PointList points;
    for (const Entity trail : bot.Match.Filter<ActiveTrail, PlayerEntityLink>()) {
        if (TeamUtils::AreSameTeam(bot.Match, bot.Self, EntityHelpers::OwnerOf(bot.Match, trail))) {
            std::ranges::copy(Sparse(bot.Match.TrailsGrid().GetPoints(trail)), std::back_inserter(points));
        }
    }
    return points;
}

} // namespace

NodeStatus RequestPathToNextTarget(AIContextUser& bot) {
    // Acts only once a goal has been reached. The follower has by then removed that goal, so the
    // new request is for the one after it. In other states the node succeeds and changes nothing.
    if (bot.Agent.State != NavigationAgentState::ReachedTarget) {
        return NodeStatus::Success;
    }
    if (bot.Agent.Targets.empty()) {
        SimulationLog::Error("[RequestPathToCurrentTarget] targets list is empty for agent {}", bot.Self);
        return NodeStatus::Failure;
    }
    bot.Agent.State = NavigationAgentState::RequestedPath;
    return NodeStatus::Success;
}

NodeStatus HeadStraightForTarget(AIContextUser& bot) {
    if (bot.Agent.Targets.empty()) {
        return NodeStatus::Failure;
    }
    // Skips the search: the path is a single waypoint, held inside the arena. The goal itself
    // stays in the list until the follower reaches the waypoint.
    bot.Agent.Waypoints = {bot.Arena().ClampInside(bot.Agent.Targets.front(), bot.Arena().Margin)};
    bot.Agent.CurrentWaypointIndex = 0;
    bot.Agent.State = NavigationAgentState::FollowingPath;
    return NodeStatus::Success;
}

NodeStatus FollowCurrentPath(AIContextUser& bot) {
    if (bot.Agent.State == NavigationAgentState::ReachedTarget) {
        // Ending the hunt here lets SearchEnemyInRadius look for the next trail.
        bot.Board[BotKeys::IsHunting] = false;
        return NodeStatus::Success;
    }
    return bot.Agent.State == NavigationAgentState::FailedRequest ? NodeStatus::Failure : NodeStatus::Running;
}

NodeStatus SetPathTargetToEnemyTrail(AIContextUser& bot) {
    const FixedVector2 target = bot.Board[BotKeys::EnemyPosition];
    PointList goals = RimTransport(bot, target);
    // The target follows the wall goals, so a ride always leaves several goals in the list, which
    // the wall steering relies on.
    goals.push_back(target);
    bot.Agent.SetTargets(std::move(goals));
    bot.Board[BotKeys::IsHunting] = true;
    return NodeStatus::Success;
}

NodeStatus SetPathTargetToOwnZone(AIContextUser& bot) {
    if (!bot.Match.Has<Zone>(bot.OwnZone())) {
        return NodeStatus::Failure;
    }
    const FixedVector2 position = bot.Position();
    FixedVector2 target = NearestEntryTarget(bot);
    // A target within reach would count as reached at once, so the bot is sent three reach radii
    // towards the centre instead.
    if (DistanceSquared(target, position) <= Square(ReachRadius)) {
        target = position + DirectionTo(position, bot.ZoneCenter()) * (3 * ReachRadius);
    }
    if (bot.Match.Config().TeamBattleTrailConnectEnabled) {
        const PointList mates = TeammateTrailPoints(bot);
        // A teammate's trail has to be nearer by more than 2 units: against a target 10 away, one
        // at 7.9 wins and one at 8 does not.
        if (ConnectPreferenceMargin + ZoneUtils::NearestPointDistance(mates, position) < Distance(position, target)) {
            target = ZoneUtils::NearestPoint(mates, position);
        }
    }
    HeadForDoor(bot.Agent, target);
    bot.Board[BotKeys::IsHunting] = false;
    return NodeStatus::Success;
}

NodeStatus SetPathTargetsToExpandZone::operator()(AIContextUser& bot) const {
    // Keeps a plan that is under way; otherwise new random goals would replace it on every visit.
    if (bot.Agent.HasPlan()) {
        return NodeStatus::Success;
    }
    if (bot.ZonePoints().empty()) {
        return NodeStatus::Failure;
    }
    const FixedVector2 exit = RandomPointInZone(bot);
    // The entry is drawn before the two points outside, though it is visited last. Each draw
    // advances the bot's random stream, so changing the order of these calls changes the bot's
    // behaviour.
    const FixedVector2 entry = RandomPointInZone(bot);
    const FixedVector2 first = RandomPointNear(bot, exit);
    const FixedVector2 second = RandomPointNear(bot, first);
    bot.Agent.SetTargets({exit, first, second, entry});
    return NodeStatus::Success;
}

FixedVector2 SetPathTargetsToExpandZone::RandomPointInZone(AIContextUser& bot) const {
    const FixedVector2 border = bot.ZonePoints()[bot.Rng.NextIndex(bot.ZonePoints().size())];
    return bot.Arena().ClampInside(border + DirectionTo(border, bot.ZoneCenter()) * ReachRadius, ArenaMargin);
}

FixedVector2 SetPathTargetsToExpandZone::RandomPointNear(AIContextUser& bot, FixedVector2 point) const {
    const int signX = bot.Rng.NextIndex(2) == 1 ? 1 : -1;
    const int signY = bot.Rng.NextIndex(2) == 1 ? -1 : 1;
    // Each axis gets its own distance and sign, so before clamping the point is at least
    // MinWanderDistance away on both axes.
    const Fixed dx = bot.Rng.NextBetween(MinWanderDistance, MaxWanderDistance);
    const Fixed dy = bot.Rng.NextBetween(MinWanderDistance, MaxWanderDistance);
    return bot.Arena().ClampInside(point + FixedVector2{dx * signX, dy * signY}, ArenaMargin);
}

void SearchEnemyInRadius::operator()(AIContextUser& bot) const {
    if (bot.Board[BotKeys::IsHunting]) {
        return;
    }
    // The circle's centre lies as far ahead as its radius, so it reaches from the bot itself to
    // twice ForwardSeeDistance ahead and covers nothing behind.
    const FixedVector2 probe = bot.Position() + bot.Transform.Forward() * ForwardSeeDistance;
    std::vector<CircleEdgeOverlap> overlaps;
    bot.Match.TrailsGrid().Edges().FindCircleOverlaps({bot.Self, probe, ForwardSeeDistance}, overlaps,
                                                      {.Excluded = bot.OwnTrail()});
    bot.Board[BotKeys::HasEnemyInSight] = !overlaps.empty();
    if (!overlaps.empty()) {
        const auto distance = [&](const CircleEdgeOverlap& overlap) {
            return DistanceSquared(overlap.ContactPoint, bot.Position());
        };
        // Takes the contact nearest to the bot, not to the probe, and puts the goal one reach
        // radius beyond it. The follower stops within that radius of a goal, so a goal on the
        // trail itself could be ticked off before the bot touched it.
        bot.Board[BotKeys::EnemyPosition] =
            Beyond(probe, std::ranges::min(overlaps, {}, distance).ContactPoint, ReachRadius);
    }
}

bool HasFailedPath(AIContextUser& bot) {
    return bot.Agent.State == NavigationAgentState::FailedRequest;
}

bool HasThreat(AIContextUser& bot) {
    return bot.Board[BotKeys::HasThreat];
}

bool ShouldFollowCurrentPath(AIContextUser& bot) {
    return !ShouldStartHunting(bot);
}

bool ShouldStartHunting(AIContextUser& bot) {
    return !bot.Board[BotKeys::IsHunting] && bot.Board[BotKeys::HasEnemyInSight];
}

} // namespace Corvel::Simulation::BotNodes
