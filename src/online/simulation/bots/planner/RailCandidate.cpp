/*
 * Plans a loop that leaves the zone where it comes nearest the arena wall, rides the wall and
 * heads home. The length is settled first from courage, gap and time left; then goals are laid
 * along the wall up to the first threat, and the land between them and the zone is valued. Most
 * variation comes from PlanRoll, which keeps no state, so equal inputs give equal rolls.
 */
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/bots/planner/ExpandCandidates.h"
#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation::ExpandCandidates {
namespace {

constexpr std::uint32_t RailArcRollSalt = 1;
constexpr std::uint32_t RailSenseRollSalt = 2;
constexpr std::uint32_t RailLengthRollSalt = 3;
constexpr int MaxRailSegments = 12;
constexpr Fixed RailSpacing = 8;
constexpr Fixed RailArcMin = 24;
constexpr Fixed RailArcMax = 48;
constexpr Fixed RailStepJitterMin = 0.6_fx;
constexpr Fixed RailStepJitterSpread = 0.8_fx;
constexpr Fixed RailLengthJitterMin = 0.7_fx;
constexpr Fixed RailLengthJitterSpread = 0.6_fx;
constexpr Fixed RailSenseDeadband = 0.02_fx;
constexpr Fixed RailBoostAllowance = 1.5_fx;
constexpr Fixed RailChargeArcPerSpeed = 5;
constexpr Fixed RailPulseCreditPerSpeed = 0.9_fx;
constexpr Fixed RailInterceptMargin = 6;
constexpr Fixed RailEntryMaxRimGap = 6;
constexpr Fixed RailEntryMaxApproach = 22;
constexpr Fixed RailMinStripWidth = 2;
constexpr Fixed RailMaxStripWidth = 12;

/// How much wall the bot can ride, when getting to the wall and back takes `offWall`.
Fixed AffordableWallArc(const PlanPicture& plan, Fixed offWall) {
    // The wall needed to charge the slingshot grows with speed, and it is also the least that the
    // bot asks for.
    const Fixed chargeArc = RailChargeArcPerSpeed * plan.MySpeed;
    const Fixed jitter = RailLengthJitterMin + RailLengthJitterSpread * PlanRoll(plan.Self, RailLengthRollSalt);
    const Fixed wanted = Max(Lerp(RailArcMin, RailArcMax, plan.Courage) * plan.SpeedScale * jitter, chargeArc);
    const Fixed afford =
        Max(Max(plan.Gap - RailInterceptMargin * (1 - plan.Handicap), 0) * RailBoostAllowance - plan.TrailLength, 0);
    // The slingshot's extra way counts only for a ride long enough to charge it.
    const Fixed withPulse = afford + RailPulseCreditPerSpeed * plan.MySpeed;
    // If reaching the wall and charging would not fit even with the pulse credit, the credit is
    // dropped. At speed 6, a budget of 36 becomes 41.4; with 8 off the wall and 30 to charge, the
    // credit holds and 33.4 remain for riding.
    const Fixed budget = offWall + chargeArc > withPulse ? afford : withPulse;
    // Can be negative when the way to the wall alone is too dear; the caller's minimum length
    // rejects that.
    return Min(wanted, Min(budget, 2 * plan.ReachLeft) - offWall);
}

/// Towards the leader's zone, or else away from the most pressing threat.
bool RunsForward(const PlanPicture& plan, FixedVector2 entry, std::size_t wallIndex) {
    const PointSpan wall = plan.Self.Arena().Points();
    const FixedVector2 forward = DirectionTo(wall[wallIndex], ZoneUtils::PointAfter(wall, wallIndex));
    if (plan.Leader) {
        return Dot(plan.Leader->Point - entry, forward) >= 0;
    }
    if (!plan.Binder) {
        // With neither leader nor threat, no direction is better, so it is drawn at random.
        return plan.Self.Rng.NextIndex(2) == 0;
    }
    const Fixed towardsThreat = Dot(DirectionTo(entry, *plan.Binder), forward);
    // When the threat is almost square to the wall the sign means little, so a roll decides
    // instead.
    return Abs(towardsThreat) > RailSenseDeadband ? towardsThreat < 0 : PlanRoll(plan.Self, RailSenseRollSalt) < 0.5_fx;
}

/// The goals on the wall, up to the first that a threat stands near.
BotSenses::WallWalk WallGoals(const PlanPicture& plan, FixedVector2 entry, std::size_t wallIndex, Fixed wallArc) {
    // The spacing varies from 4.8 to about 11.2, but never exceeds the arc, so at least one
    // segment fits.
    const Fixed step =
        Min(RailSpacing * (RailStepJitterMin + RailStepJitterSpread * PlanRoll(plan.Self, RailArcRollSalt)), wallArc);
    const auto segments = static_cast<std::size_t>(std::min(FloorToInt(wallArc / step), MaxRailSegments));
    BotSenses::WallWalk walk =
        BotSenses::WalkWall(plan.Self.Arena(), wallIndex, RunsForward(plan, entry, wallIndex), step, wallArc);
    const auto threatened =
        std::ranges::find_if(walk.Goals, [&](FixedVector2 goal) { return plan.IsThreatened(goal); });
    const auto kept = std::min(static_cast<std::size_t>(threatened - walk.Goals.begin()), segments);
    // Goals and Walked run in parallel and are cut to the same length, so that the last Walked
    // entry belongs to the last goal kept.
    walk.Goals.resize(kept);
    walk.Walked.resize(kept);
    return walk;
}

/// The mean width of the strip between the run and the zone; nothing when it is mostly too narrow to be worth it.
std::optional<Fixed> MeanStrip(const PlanPicture& plan, PointSpan wallGoals) {
    Fixed sum;
    std::size_t narrow = 0;
    for (const FixedVector2 goal : wallGoals) {
        const Fixed strip = ZoneUtils::NearestPointDistance(plan.Outline, goal);
        narrow += strip < RailMinStripWidth ? 1 : 0;
        // Clamping keeps one far-off goal from inflating the mean.
        sum += Clamp(strip, RailMinStripWidth, RailMaxStripWidth);
    }
    // Of four goals, two may be narrow but not three. An empty run also gives nothing, which
    // avoids dividing by zero.
    return wallGoals.empty() || wallGoals.size() < 2 * narrow ? std::nullopt : std::optional(sum / wallGoals.size());
}

} // namespace

// Hashes seed, bot index, frame number and salt, so the roll changes between frames and leaves the
// bot's Rng untouched. Different salts keep the rolls within one plan apart. The unsigned products
// are meant to wrap.
Fixed PlanRoll(const AIContextUser& bot, std::uint32_t salt) {
    std::uint32_t hash = (static_cast<std::uint32_t>(bot.Match.Config().Seed) ^ bot.Self.Index) * 0x9E3779B1u;
    hash = (hash ^ static_cast<std::uint32_t>(bot.Match.Number())) * 0x85EBCA6Bu;
    hash = (hash ^ salt) * 0xC2B2AE35u;
    hash ^= hash >> 15;
    return Fixed::FromRaw((hash * 0x03D4EB2Fu ^ hash * 0x032F0000u) >> 10 & 0xFFC0u);
}

std::optional<ExpandCandidate> TryPlanRailRun(const PlanPicture& plan) {
    const ArenaConfig& arena = plan.Self.Arena();
    // Speed makes up for a tight gap: 10 at scale 1 falls short of 12, while 10 at scale 1.3
    // passes.
    if (!plan.Self.Match.Config().EdgeSlideEnabled ||
        plan.Gap * plan.SpeedScale < 2 * PlanPicture::NarrowComfortDistance) {
        return std::nullopt;
    }
    const FixedVector2 entry =
        BotSenses::MinBy(plan.Border, [&](FixedVector2 point) { return arena.DistanceToBoundary(point); });
    const Fixed rimGap = arena.DistanceToBoundary(entry);
    // The rim gap counts twice, once for going out to the wall and once for coming back.
    const Fixed wallArc = AffordableWallArc(plan, 2 * rimGap);
    if (rimGap > RailEntryMaxRimGap || Distance(plan.Position, entry) > RailEntryMaxApproach ||
        plan.IsThreatened(entry) || wallArc < RailSpacing) {
        return std::nullopt;
    }
    const std::size_t wallIndex = ZoneUtils::NearestPointIndex(arena.Points(), entry);
    BotSenses::WallWalk walk = WallGoals(plan, entry, wallIndex, wallArc);
    const auto strip = MeanStrip(plan, walk.Goals);
    if (!strip) {
        return std::nullopt;
    }
    // Measured along the wall, corners and all.
    const Fixed walked = walk.Walked.back();
    PointList goals = std::move(walk.Goals);
    const FixedVector2 last = goals.back();
    // The run starts just inside the zone at the entry and ends beyond a door, so that the wall
    // goals become a closed loop.
    goals.insert(goals.begin(), plan.NudgeInside(entry));
    goals.push_back(plan.WayHome(last));
    const Fixed exposure = plan.EstimateExposure(2 * rimGap + walked / RailBoostAllowance, goals.front(), last);
    // The gain is length times mean width: 30 of wall with a strip of 6 counts as 180. Wall
    // distance is divided by 1.5 for exposure because riding is faster, so with a rim gap of 3
    // that run is timed as 26.
    return ExpandCandidate{std::move(goals), walked * *strip, exposure};
}

} // namespace Corvel::Simulation::ExpandCandidates
