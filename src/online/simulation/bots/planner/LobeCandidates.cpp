/*
 * Proposes loops that leave the zone at its border, bulge outward and come back. A start is picked
 * either by score over the whole border or as a foot close to the bot. TryBuildLobeCandidate then
 * shapes a lobe there, turns it into goals, rejects it if it is not worth running or is
 * threatened, and estimates its gain and exposure. The chance in the shape comes in as LobeDice,
 * so this code draws no random numbers while it builds a lobe, only while it rolls the dice or
 * picks a start.
 */
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/bots/planner/ExpandCandidates.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation::ExpandCandidates {
namespace {

using ZoneUtils::NearestPointDistance;

/// A term of a border point's score, which grows with a distance up to a range.
struct ScoreTerm {
    Fixed Weight;
    Fixed Range;

    // Grows evenly from 0 to 1 and then stays there: with a range of 10, a distance of 5 gives 0.5
    // and one of 25 gives 1.
    Fixed Share(Fixed distance) const { return Clamp(distance, 0, Range) / Range; }
    Fixed ForRoom(Fixed distance) const { return Weight * Share(distance); }
    // The reverse of ForRoom: the full weight at distance 0, and nothing from the range onward.
    Fixed ForNearness(PointSpan points, FixedVector2 point) const {
        return Weight * (1 - Share(NearestPointDistance(points, point)));
    }
};

// Weights are positive throughout; ScoreStart decides by its signs which terms count against a
// point.
constexpr ScoreTerm Opportunity{2, 10};
constexpr ScoreTerm FreeLand{2, 20};
constexpr ScoreTerm Travel{4, 20};
constexpr ScoreTerm Pull{2, 20};
constexpr ScoreTerm EnemyAvoid{2, PlanPicture::EnemyAvoidRange};
constexpr ScoreTerm TeammateSpread{0.75_fx, 12};

constexpr Fixed ShapeWidthMin = 0.75_fx;
constexpr Fixed ShapeWidthSpread = 0.5_fx;
constexpr Fixed ShapeSkewScale = 0.5_fx;
constexpr Fixed FrontierSweepChance = 0.15_fx;
constexpr Fixed ArcLobeChance = 0.35_fx;
constexpr Fixed FrontierSweepWidthScale = 1.8_fx;
constexpr Fixed ArcShoulderWidth = 0.8_fx;
constexpr Fixed ArcShoulderDrop = 0.2_fx;
constexpr Fixed LobeApexInset = 0.5_fx;
constexpr Fixed LobeAreaFactor = 0.75_fx;
constexpr Fixed DirectionalRelief = 0.5_fx;
constexpr Fixed IntrusionPadding = 4;
constexpr Fixed ConfettiMinLength = 8;
constexpr Fixed ConfettiLocalRadius = 4;
constexpr Fixed ContinueFootRadius = 6;
constexpr Fixed CoincidentSq = 0.1_fx;
constexpr Fixed AtCenterSq = 0.01_fx;

// The defaults are the relaxed rules, with claims ignored and no exclusion around the bot. The
// callers tighten or loosen single fields.
struct StartConstraints {
    Fixed ThreatDistance = PlanPicture::StandoffRadius;
    bool RespectsClaims = false;
    Fixed ExclusionRadius;
};

/// Towards the team's larger zone, or else into the sector of the arena that belongs to the bot's seat.
FixedVector2 PickHeading(const PlanPicture& plan) {
    // Two points that coincide give no direction, so the seat decides in that case too.
    if (plan.Reconnect && DistanceSquared(plan.Center, plan.Reconnect->Point) >= AtCenterSq) {
        return DirectionTo(plan.Center, plan.Reconnect->Point);
    }
    const Frame& frame = plan.Self.Match;
    const auto seat = TeamUtils::TryResolveSeat(frame, plan.Self.Self);
    if (!seat) {
        // A zero heading makes the heading term in ScoreStart vanish, and the other terms decide
        // alone.
        return {};
    }
    const int seatCount = TeamUtils::ResolveComposition(frame.Config()).PlayersPerTeam;
    // With three players, slot 1 and a roll of 0.5 give 1.5 / 3 of a full turn. Each slot's roll
    // stays within its own third.
    return FixedVector2::FromAngle(TwoPi * (seat->SlotIndex + plan.Self.Rng.NextFraction()) / seatCount);
}

Fixed ScoreStart(const PlanPicture& plan, FixedVector2 point, FixedVector2 heading) {
    const FixedVector2 outward = DirectionTo(plan.Center, point);
    // Limits both land terms by the nearest other zone. With no other zones the cap is 10, so
    // FreeLand adds at most 1 of its 2.
    const Fixed cap =
        plan.OtherZoneCenters.empty() ? Opportunity.Range : NearestPointDistance(plan.OtherZoneCenters, point);
    const Fixed free = ArenaGeometry::RayBoundaryDistance(plan.Self.Arena().Points(), point, outward);
    return Dot(outward, heading) + Opportunity.ForRoom(Min(plan.Room(point), cap)) + FreeLand.ForRoom(Min(free, cap)) -
           Travel.Weight * Square(Travel.Share(Distance(point, plan.Position))) +
           Pull.ForNearness(plan.PullPoints, point) - EnemyAvoid.ForNearness(plan.Threats, point) -
           TeammateSpread.ForNearness(plan.TeammatePoints, point);
}

std::optional<FixedVector2> TryPickBoundaryTowards(const PlanPicture& plan, FixedVector2 heading,
                                                   const StartConstraints& constraints) {
    PointList starts = plan.Border;
    std::erase_if(starts, [&](FixedVector2 point) {
        // A border point on the centre has no outward direction to score, so it is dropped here.
        return DistanceSquared(point, plan.Center) < AtCenterSq ||
               Distance(point, plan.Position) < constraints.ExclusionRadius ||
               (constraints.RespectsClaims && plan.IsClaimed(point)) || plan.Room(point) < 1 ||
               plan.ThreatDistance(point) < constraints.ThreatDistance;
    });
    if (starts.empty()) {
        return std::nullopt;
    }
    return BotSenses::MinBy(starts, [&](FixedVector2 point) { return -ScoreStart(plan, point, heading); });
}

/// A lobe that heads away from the most pressing threat may be bolder.
PlanPicture::LobeSize SizeTowards(const PlanPicture& plan, FixedVector2 start, FixedVector2 outward) {
    if (plan.Binder && DistanceSquared(start, *plan.Binder) > CoincidentSq) {
        // Straight at the threat the gap is unchanged, sideways it counts 1.5 times, and directly
        // away from it twice.
        const Fixed gap = plan.Gap * (1 + DirectionalRelief * (1 - Dot(outward, DirectionTo(start, *plan.Binder))));
        if (const Fixed courage = plan.CourageAt(gap, /*mayEmbolden=*/true); courage > plan.Courage) {
            return plan.SizeLobe(courage, gap);
        }
    }
    return plan.SizeLobe(plan.Courage, plan.Gap);
}

Fixed ClampReachToHazards(const PlanPicture& plan, Fixed reach, FixedVector2 start, FixedVector2 outward) {
    // A start with little room still gets the minimum bite.
    reach = Min(reach, Max(PlanPicture::MinBiteReach, plan.Room(start)));
    for (const FixedVector2 threat : plan.Threats) {
        const Fixed distance = Distance(start, threat);
        // Threats behind the start are ignored, and so are those farther off than the reach plus
        // the padding. The reach may shrink from one threat to the next, so later ones are tested
        // against the shorter lobe.
        if (Dot(threat - start, outward) > 0 && distance < IntrusionPadding + reach) {
            reach = Max(PlanPicture::MinBiteReach, Min(reach, plan.Tuning.CautiousExpandScale * distance));
        }
    }
    // Comes last, so what is left of the reach wins even over the minimum bite.
    return Min(reach, plan.ReachLeft);
}

struct Lobe {
    FixedVector2 Start;
    FixedVector2 Outward;
    Fixed Reach;
    // A signed shift of the apex along Side(), at most half of the reach before a sweep halves
    // both.
    Fixed Skew;
    Fixed JitterLimit;
    /// From the start to each foot, against and along Side().
    Fixed WidthA;
    Fixed WidthB;
    bool IsArc = false;

    FixedVector2 Side() const { return Outward.TurnedLeft(); }
    FixedVector2 Apex() const { return Start + Outward * Reach + Side() * Skew; }
};

// Maps a roll from 0 to 1 onto -1 to 1: 0.25 becomes -0.5.
Fixed Signed(Fixed roll) {
    return 2 * roll - 1;
}

Lobe ShapeLobe(const PlanPicture& plan, const LobeDice& dice, FixedVector2 start) {
    const FixedVector2 outward =
        DistanceSquared(plan.Center, start) < AtCenterSq ? FixedVector2::Up() : DirectionTo(plan.Center, start);
    const auto size = SizeTowards(plan, start, outward);
    const Fixed reach = ClampReachToHazards(plan, size.Reach, start, outward);
    Lobe lobe{.Start = start,
              .Outward = outward,
              .Reach = reach,
              .Skew = ShapeSkewScale * Signed(dice.SkewRoll) * reach,
              .JitterLimit = Min(plan.Tuning.SideJitter, reach / 4),
              .WidthA = size.HalfWidth * dice.WidthScaleA,
              .WidthB = size.HalfWidth * dice.WidthScaleB};
    // One roll picks the kind: below 0.15 a sweep, from there to 0.5 an arc, and above that a
    // wedge.
    if (dice.ShapeRoll < FrontierSweepChance) {
        // Sweeps trade depth for width. A half width of 4 with a reach of 5 gives 8.2 to each
        // side, below the limit of 10, which uses the reach before it is halved.
        lobe.WidthA = Min(FrontierSweepWidthScale * size.HalfWidth + 1, 2 * reach);
        lobe.WidthB = lobe.WidthA;
        lobe.Reach = Max(reach / 2, PlanPicture::MinBiteReach);
        lobe.Skew /= 2;
    } else {
        lobe.IsArc = dice.ShapeRoll < FrontierSweepChance + ArcLobeChance;
    }
    return lobe;
}

// The goals run foot, shoulder, shoulder, foot, and an arc adds its apex in the middle. The feet
// are snapped to the outline and nudged inside, so that the loop starts and ends at home.
PointList LobeGoals(const PlanPicture& plan, const Lobe& lobe, const LobeDice& dice) {
    const auto foot = [&](Fixed offset) {
        return plan.NudgeInside(ZoneUtils::NearestPoint(plan.Outline, lobe.Start + lobe.Side() * offset));
    };
    const auto shoulder = [&](Fixed offset, Fixed roll) {
        // Rounds off an arc: at a reach of 10 its shoulders sit 2 units lower than the apex and at
        // 0.8 of the width, where a wedge has them at full height and half the width.
        const Fixed drop = lobe.IsArc ? ArcShoulderDrop * lobe.Reach : Fixed();
        const Fixed inset = lobe.IsArc ? ArcShoulderWidth : LobeApexInset;
        return plan.Clamped(lobe.Apex() + lobe.Outward * (Signed(roll) * lobe.JitterLimit - drop) +
                            lobe.Side() * (inset * offset));
    };
    PointList goals{foot(-lobe.WidthA), shoulder(-lobe.WidthA, dice.JitterRollA)};
    if (lobe.IsArc) {
        // Moves the tip a quarter of the width difference towards the wider side.
        goals.push_back(plan.Clamped(lobe.Apex() + lobe.Side() * ((lobe.WidthB - lobe.WidthA) / 4)));
    }
    goals.push_back(shoulder(lobe.WidthB, dice.JitterRollB));
    const FixedVector2 last = foot(lobe.WidthB);
    // On a small zone both feet can snap to the same spot. Shifting the last one sideways keeps
    // the loop from ending where it began.
    goals.push_back(DistanceSquared(last, goals.front()) < CoincidentSq ? plan.NudgeInside(last + lobe.Side()) : last);
    return goals;
}

/// The pocket between the chord of a lobe's feet and the border, which the lobe takes as well.
Fixed BorderAssistArea(PointSpan outline, FixedVector2 a, FixedVector2 b) {
    constexpr int Probes = 3;
    Fixed depths;
    for (int probe = 1; probe <= Probes; ++probe) {
        const FixedVector2 point = a + (b - a) * probe / (Probes + 1);
        // Probes at the quarter points of the chord measure how deep the pocket is; one inside the
        // zone adds nothing. Depths of 1, 2 and 1 on a chord of 8 give 4 * 8 / 3, about 10.7.
        depths += ZoneUtils::ContainsPoint(outline, point) ? Fixed() : NearestPointDistance(outline, point);
    }
    return Distance(a, b) < 1 ? Fixed() : depths * Distance(a, b) / Probes;
}

} // namespace

LobeDice RollLobeDice(Lockstep::RandomStream& random) {
    const auto width = [&] { return random.NextBetween(ShapeWidthMin, ShapeWidthMin + ShapeWidthSpread); };
    // Braces evaluate their elements from left to right, which fixes the order of the draws.
    // Reordering them would change the loops that a given seed produces.
    return {random.NextFraction(), random.NextFraction(), width(), width(),
            random.NextFraction(), random.NextFraction()};
}

std::optional<FixedVector2> TryPickExpansionStart(const PlanPicture& plan, Fixed exclusionRadius) {
    const FixedVector2 heading = PickHeading(plan);
    // The strict pass keeps off claims and out of the exclusion radius; the second drops both
    // rules but keeps the full standoff from threats.
    for (const StartConstraints& constraints :
         {StartConstraints{.RespectsClaims = true, .ExclusionRadius = exclusionRadius}, StartConstraints{}}) {
        if (const auto start = TryPickBoundaryTowards(plan, heading, constraints)) {
            return start;
        }
    }
    // With no threats about, a random outline point will do, which requires an outline that is not
    // empty. Otherwise the last attempt halves the standoff, and may still find nothing.
    if (plan.Threats.empty()) {
        return plan.Outline[plan.Self.Rng.NextIndex(plan.Outline.size())];
    }
    return TryPickBoundaryTowards(plan, heading, {.ThreatDistance = PlanPicture::StandoffRadius / 2});
}

std::optional<FixedVector2> TryPickContinueFoot(const PlanPicture& plan) {
    PointList feet = plan.Border;
    std::erase_if(
        feet, [&](FixedVector2 point) { return DistanceSquared(point, plan.Position) > Square(ContinueFootRadius); });
    if (feet.empty()) {
        return std::nullopt;
    }
    const FixedVector2 foot = BotSenses::MinBy(feet, [&](FixedVector2 point) {
        // False sorts before true, so feet with enough room come first and the nearest of them
        // wins.
        return std::pair(plan.Room(point) < plan.Tuning.MinExpandDistance, DistanceSquared(point, plan.Position));
    });
    // Checks just the chosen foot: if it fails, no other one is tried.
    return plan.Room(foot) >= 1 && !plan.IsThreatened(foot) && !plan.IsClaimed(foot) ? std::optional(foot)
                                                                                     : std::nullopt;
}

std::optional<ExpandCandidate> TryBuildLobeCandidate(const PlanPicture& plan, const LobeDice& dice,
                                                     FixedVector2 start) {
    const Lobe lobe = ShapeLobe(plan, dice, start);
    PointList goals = LobeGoals(plan, lobe, dice);
    const Fixed length = ZoneUtils::PolylineLength(goals);
    // A loop shorter than 8 units is worth running only when it starts within 4 units of the bot.
    const bool isConfetti = length < ConfettiMinLength && Distance(plan.Position, goals.front()) > ConfettiLocalRadius;
    if (isConfetti || plan.InsideTeamLand(lobe.Apex()) ||
        std::ranges::any_of(goals, [&](FixedVector2 goal) { return plan.IsThreatened(goal); })) {
        return std::nullopt;
    }
    // The loop can be run either way round, so it starts at the foot nearer to the bot.
    if (DistanceSquared(plan.Position, goals.back()) < DistanceSquared(plan.Position, goals.front())) {
        std::ranges::reverse(goals);
    }
    const Fixed assist = BorderAssistArea(plan.Outline, goals.front(), goals.back()) * (1 - plan.Handicap);
    // Has to be worked out before the goals are moved into the result below.
    const Fixed exposure = plan.EstimateExposure(length, goals.front(), goals.back());
    // Widths of 4 and 4 with a reach of 10 count as 0.75 * 8 * 10 = 60, plus the pocket at the
    // border.
    return ExpandCandidate{std::move(goals), assist + LobeAreaFactor * (lobe.WidthA + lobe.WidthB) * lobe.Reach,
                           exposure};
}

} // namespace Corvel::Simulation::ExpandCandidates
