/*
 * Read-only questions that a bot asks about the match, plus helpers for choosing goals. Team
 * queries start from component filters and then drop players by team, and roles such as closest
 * defender are settled by ranking, so bots agree without exchanging messages. Distance and time
 * estimates use thinned trails and straight lines, trading accuracy for speed. HeadForDoor is the
 * exception that changes state, as it sets the agent's targets.
 */
#include "online/simulation/bots/BotSenses.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/movement/SpeedUtils.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation::BotSenses {
namespace {

using EntityHelpers::PositionOf;

// A squared distance: samples lie at least 0.5 units apart.
constexpr Fixed TrailSampleSqrSpacing = 0.25_fx;
// Length that each kept sample adds to the estimate.
constexpr Fixed TrailPointSpacing = 0.55_fx;
constexpr Fixed NoHomeDistance = 1000;
constexpr std::size_t ScanStride = 4;
constexpr Fixed EvadeWeight = 2;
constexpr Fixed WallInset = 0.1_fx;

std::vector<Entity> OfOtherTeams(const AIContextUser& bot, const Lockstep::EntityFilter& players) {
    const auto team = TeamUtils::TeamOf(bot.Match, bot.Self);
    auto others = players.Collect();
    // A bot without a team drops all players, so it has no enemies.
    std::erase_if(others, [&](Entity player) { return !team || TeamUtils::TeamOf(bot.Match, player) == team; });
    return others;
}

} // namespace

std::vector<Entity> Enemies(const AIContextUser& bot) {
    return OfOtherTeams(bot, bot.Match.Filter<PlayerTeam, Transform2D, ActiveState>());
}

std::vector<Entity> DownedEnemies(const AIContextUser& bot) {
    return OfOtherTeams(bot, bot.Match.Filter<PlayerTeam, RespawnState>());
}

std::optional<FixedVector2> TryGetNearestEnemy(const AIContextUser& bot) {
    PointList positions;
    for (const Entity enemy : Enemies(bot)) {
        positions.push_back(PositionOf(bot.Match, enemy));
    }
    return positions.empty() ? std::nullopt : std::optional(ZoneUtils::NearestPoint(positions, bot.Position()));
}

bool HasDownedEnemy(const AIContextUser& bot) {
    return !DownedEnemies(bot).empty();
}

std::vector<Entity> MateBots(const AIContextUser& bot) {
    auto mates = bot.Match.Filter<Bot, PlayerTeam, ActiveState>().Collect();
    std::erase_if(mates, [&](Entity other) { return !TeamUtils::AreSameTeam(bot.Match, bot.Self, other); });
    return mates;
}

bool IsClosestDefender(const AIContextUser& bot, FixedVector2 target) {
    const auto rank = [&](Entity player) {
        // The entity breaks ties in distance, so of two mates equally far from the target just one
        // counts as closest.
        return std::pair(DistanceSquared(PositionOf(bot.Match, player), target), player);
    };
    return std::ranges::none_of(MateBots(bot), [&](Entity mate) { return rank(mate) < rank(bot.Self); });
}

// The lowest entity among the team's active bots keeps goal. When it stops being active it leaves
// MateBots, and the role passes to the next lowest.
bool IsTeamGoalkeeper(const AIContextUser& bot) {
    return std::ranges::none_of(MateBots(bot), [&](Entity mate) { return mate < bot.Self; });
}

Fixed Handicap(const AIContextUser& bot) {
    return bot.Humanizer ? TeamUtils::BotHandicap(bot.Match, bot.Self) : Fixed();
}

PointList SampleTrail(PointSpan points) {
    PointList samples;
    for (const FixedVector2 point : points) {
        // Spacing is measured from the last kept sample, not the previous point. Points at 0, 0.3,
        // 0.6, 0.9 and 1.2 along a line keep 0, 0.6 and 1.2. The trail's last point can be left
        // out.
        if (samples.empty() || DistanceSquared(samples.back(), point) >= TrailSampleSqrSpacing) {
            samples.push_back(point);
        }
    }
    return samples;
}

Fixed EstimateTrailLength(PointSpan points) {
    // Three samples give 1.65 units, whatever the exact path between them.
    return points.size() < 2 ? Fixed() : SampleTrail(points).size() * TrailPointSpacing;
}

Fixed DistanceToOwnZone(const AIContextUser& bot) {
    return Min(ZoneUtils::NearestPointDistance(bot.ZonePoints(), bot.Position()), NoHomeDistance);
}

Fixed RemainingTourSeconds(const AIContextUser& bot) {
    const auto& goals = bot.Agent.Targets;
    // With goals, the way runs to the first and on through the rest, without a leg home after the
    // last. With none, it is the straight way home.
    const Fixed length = goals.empty() ? DistanceToOwnZone(bot)
                                       : Distance(bot.Position(), goals.front()) + ZoneUtils::PolylineLength(goals);
    return length / SpeedUtils::SustainedSpeed(bot.Match, bot.Self);
}

std::optional<Fixed> SecondsLeft(const Frame& frame) {
    const auto* timer = frame.TryGetSingleton<MatchTimer>();
    if (!timer || timer->TotalTicks < 1) {
        return std::nullopt;
    }
    // 3600 total ticks with 3000 elapsed at 60 a second leave 10 seconds. The result goes negative
    // if the elapsed ticks pass the total.
    return (Fixed(timer->TotalTicks) - timer->ElapsedTicks) / frame.UpdateRate();
}

PointList Sparse(PointSpan points) {
    PointList sparse;
    // Keeps indices 0, 4, 8 and so on, so 10 points become 3.
    for (std::size_t index = 0; index < points.size(); index += ScanStride) {
        sparse.push_back(points[index]);
    }
    return sparse;
}

// Each unit by which a threat is nearer to the door than the radius costs as much as 2 units of
// travel. With radius 6, a door 5 away with a threat 2 from it costs 5 + 2 * 4 = 13, and loses to
// one 10 away with its nearest threat at 7, which costs 10.
FixedVector2 SafestZoneDoor(PointSpan outline, FixedVector2 from, PointSpan threats, Fixed radius) {
    return MinBy(outline, [&](FixedVector2 door) {
        return Distance(from, door) + EvadeWeight * Max(radius - ZoneUtils::NearestPointDistance(threats, door), 0);
    });
}

FixedVector2 Beyond(FixedVector2 from, FixedVector2 target, Fixed distance) {
    return target + DirectionTo(from, target) * distance;
}

void HeadForDoor(NavigationAgent& agent, FixedVector2 door) {
    // A lone goal already within DoorStickRadius of the door is kept, so small shifts in the
    // chosen door do not reset the targets.
    if (agent.Targets.size() != 1 || DistanceSquared(agent.Targets.front(), door) > Square(DoorStickRadius)) {
        agent.SetTargets({door});
    }
}

// Lays goals just inside the wall, going round from one vertex for at most a full lap. Goals and
// Walked stay in step, and Length is the wall distance at the last goal laid. The start index must
// be valid, as it is read before the loop.
WallWalk WalkWall(const ArenaConfig& arena, std::size_t fromIndex, bool isForward, Fixed step, Fixed length) {
    const PointSpan wall = arena.Points();
    FixedVector2 previousGoal = InsideWall(arena, wall[fromIndex]);
    WallWalk walk;
    Fixed walked;
    for (std::size_t index = fromIndex, taken = 0; taken < wall.size() && walked < length; ++taken) {
        // Stepping back adds size - 1 instead of subtracting, so index 0 of 100 goes to 99 without
        // unsigned wrap.
        const std::size_t next = (index + (isForward ? 1 : wall.size() - 1)) % wall.size();
        walked += Distance(wall[index], wall[next]);
        index = next;
        // A goal is due once a full step is covered or the whole length is reached. With vertices
        // 1 apart, step 3 and length 5, goals fall at 3 and 5.
        if (walked - walk.Length < step && walked < length) {
            continue;
        }
        const FixedVector2 goal = InsideWall(arena, wall[index]);
        // Where the wall bends inwards, the straight line between two goals can leave the arena.
        // Its midpoint is the sample tested, and a failure ends the walk with the goals laid so
        // far.
        if (!arena.Contains(Midpoint(goal, previousGoal))) {
            break;
        }
        walk.Goals.push_back(goal);
        walk.Walked.push_back(walked);
        walk.Length = walked;
        previousGoal = goal;
    }
    return walk;
}

FixedVector2 InsideWall(const ArenaConfig& arena, FixedVector2 point) {
    return arena.ClampInside(point, WallInset);
}

} // namespace Corvel::Simulation::BotSenses
