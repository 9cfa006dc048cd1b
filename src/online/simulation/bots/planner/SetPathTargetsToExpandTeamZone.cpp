/*
 * Picks the goals of one run for a bot in a team battle. The call operator first handles the pause
 * at home and a lost zone, then keeps a plan that still stands, and only otherwise builds a
 * PlanPicture and hands it to PlanGoals. That tries its cases from the most urgent down: go home,
 * patrol, hold the border, or run a loop. Loops compete in a CandidateAuction, whose score turns
 * danger and distance into area.
 */
#include "online/simulation/bots/planner/SetPathTargetsToExpandTeamZone.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/BotSenses.h"
#include "online/simulation/bots/planner/ExpandCandidates.h"
#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {
namespace {

using namespace ExpandCandidates;

constexpr Fixed RelaunchDawdleSeconds = 0.5_fx;
constexpr Fixed MinContinuationTrail = 5;
constexpr Fixed DoorstepHoldGap = 3.5_fx;
constexpr Fixed EndgamePatrolDistance = 7;
constexpr Fixed HoldGoalMinDistance = 3;
constexpr Fixed FrontierProbe = 3;
constexpr Fixed BoredomKickRadius = 8;
// Area that a loop must gain for each unit of exposure times speed, before the bot's mood and the
// distance from home change it.
constexpr Fixed ExposureLambda = 0.7_fx;
constexpr Fixed CloseOutLambdaRelief = 0.5_fx;
constexpr Fixed SoftDefenseCloseOutBonus = 0.5_fx;
constexpr Fixed CloseOutReliefMax = 0.8_fx;
constexpr Fixed GoalkeeperHomeRadius = 12;
// Counted in lengths of GoalkeeperHomeRadius, so a far goal at most triples the price of danger,
// from 36 units out.
constexpr Fixed GoalkeeperFarLambdaCap = 2;
constexpr Fixed CommuteAreaPerUnit = 3;

/// A handicapped bot lingers at home for a moment after each run.
bool IsDawdling(AIContextUser& bot) {
    const Fixed handicap = BotSenses::Handicap(bot);
    if (handicap <= Tiny) {
        return false;
    }
    // A reference, so the tick outlives this call. A negative value means that no pause is timed
    // yet: the first call sets its end and later calls only compare. A handicap of 0.5 gives a
    // quarter of a second.
    int& readyTick = bot.Humanizer->RelaunchReadyTick;
    if (readyTick < 0) {
        readyTick = bot.Match.Number() + bot.Match.SecondsToTicks(RelaunchDawdleSeconds * handicap);
    }
    return bot.Match.Number() < readyTick;
}

FixedVector2 DawdleGoal(const AIContextUser& bot) {
    // Close to the centre the direction would come from a vector of almost no length, so the bot's
    // own position serves instead.
    if (bot.ZonePoints().empty() || DistanceSquared(bot.ZoneCenter(), bot.Position()) <= 1) {
        return bot.Position();
    }
    return bot.Position() + DirectionTo(bot.Position(), bot.ZoneCenter()) * (ReachRadius + 1);
}

/// A plan is given up only while the bot is still at home, for an enemy that has come near one of its goals.
bool KeepsPlan(const AIContextUser& bot) {
    if (!bot.Agent.HasPlan()) {
        return false;
    }
    // With a trail out no enemy is looked up at all, so a bot in mid-run keeps its plan. At home,
    // no enemy also means that the plan stands.
    const auto enemy = bot.TrailPoints().empty() ? BotSenses::TryGetNearestEnemy(bot) : std::nullopt;
    return !enemy ||
           ZoneUtils::NearestPointDistanceSquared(bot.Agent.Targets, *enemy) >= Square(PlanPicture::StandoffRadius);
}

FixedVector2 PatrolPoint(const PlanPicture& plan) {
    std::size_t index = ZoneUtils::NearestPointIndex(plan.Outline, plan.Position);
    Fixed walked;
    // Walks whole edges, so the goal may lie past the distance: edges of 3 end the walk at 9. The
    // step limit stops an outline shorter than that after one lap.
    for (std::size_t step = 0; step < plan.Outline.size() && walked < EndgamePatrolDistance; ++step) {
        walked += Distance(plan.Outline[index], ZoneUtils::PointAfter(plan.Outline, index));
        index = (index + 1) % plan.Outline.size();
    }
    return plan.Outline[index];
}

/// A bot cannot stand still, so at the point that it holds it patrols.
FixedVector2 HoldGoal(const PlanPicture& plan, FixedVector2 point) {
    return plan.NudgeInside(DistanceSquared(point, plan.Position) < Square(HoldGoalMinDistance) ? PatrolPoint(plan)
                                                                                                : point);
}

FixedVector2 SafestBorderPoint(const PlanPicture& plan) {
    // MinBy over the negated distance yields the point farthest from the threat.
    return BotSenses::MinBy(plan.Border, [&](FixedVector2 point) { return -plan.ThreatDistance(point); });
}

FixedVector2 NearestFrontierPoint(const PlanPicture& plan) {
    PointList frontier = plan.Border;
    std::erase_if(frontier, [&](FixedVector2 point) {
        // A border point whose far side is still team land faces a teammate, so there is nothing
        // to gain there.
        return plan.IsThreatened(point) || plan.InsideTeamLand(BotSenses::Beyond(plan.Center, point, FrontierProbe));
    });
    return frontier.empty() ? SafestBorderPoint(plan) : ZoneUtils::NearestPoint(frontier, plan.Position);
}

/// Keeps the first of the best loops that it is offered.
class CandidateAuction {
public:
    explicit CandidateAuction(const PlanPicture& plan) : _plan(plan) {
        // A team that is closing out a win minds danger less.
        const Fixed closeOut = Clamp01(2 * (plan.Aggression - 0.5_fx));
        // Softness 0 gives a relief of 0.5 and softness 1 gives 0.75. The cap leaves at least a
        // fifth of the price of danger, however soft the leader is.
        const Fixed relief =
            Min(CloseOutLambdaRelief * (1 + SoftDefenseCloseOutBonus * plan.LeaderSoftness), CloseOutReliefMax);
        // With courage 1, no handicap and no closing out this is 0.7. Courage 0 doubles it, and a
        // full close-out at softness 0 halves it.
        _lambda = ExposureLambda * (2 - plan.Courage) * (1 - plan.Handicap / 2) * (1 - relief * closeOut);
    }

    /// False when there was nothing to offer.
    bool Offer(std::optional<ExpandCandidate> candidate) {
        if (!candidate) {
            return false;
        }
        // The first offer wins even with a negative score, so one offer is enough for a result. A
        // tie keeps the earlier loop, which makes the order of the offers matter.
        if (const Fixed score = CandidateScore(*candidate); _goals.empty() || score > _score) {
            _score = score;
            _goals = std::move(candidate->Goals);
        }
        return true;
    }

    Fixed BestScore() const { return _score; }
    const PointList& BestGoals() const { return _goals; }

private:
    Fixed CandidateScore(const ExpandCandidate& candidate) const {
        Fixed stray;
        for (const FixedVector2 goal : candidate.Goals) {
            // Without a Home each goal is measured against itself, so stray stays zero and the
            // price does not rise.
            stray = Max(stray, Distance(goal, _plan.Home.value_or(goal)) - GoalkeeperHomeRadius);
        }
        const Fixed lambda = _lambda * (1 + Min(stray / GoalkeeperHomeRadius, GoalkeeperFarLambdaCap));
        // Needs a candidate with at least one goal. A first goal 4 units away costs 12 of area.
        const Fixed commute = Distance(_plan.Position, candidate.Goals.front());
        return candidate.AreaGain - (candidate.Exposure * lambda * _plan.BaseSpeed + CommuteAreaPerUnit * commute);
    }

    const PlanPicture& _plan;
    Fixed _lambda;
    Fixed _score;
    PointList _goals;
};

/// Empty when no loop can be built.
PointList ChooseLoop(const PlanPicture& plan) {
    const auto lobeFrom = [&](const LobeDice& dice, std::optional<FixedVector2> start) {
        return start ? TryBuildLobeCandidate(plan, dice, *start) : std::nullopt;
    };
    CandidateAuction auction(plan);
    // Both lobes below share this roll and differ only in where they start; the retry rolls again.
    const LobeDice dice = RollLobeDice(plan.Self.Rng);
    // A bot that has a larger zone to rejoin does nothing else.
    if (!plan.Reconnect) {
        auction.Offer(TryBuildValleyCandidate(plan));
        auction.Offer(TryPlanRailRun(plan));
    }
    const bool hasLobe = auction.Offer(lobeFrom(dice, TryPickExpansionStart(plan, 0)));
    if (!plan.Reconnect) {
        auction.Offer(lobeFrom(dice, TryPickContinueFoot(plan)));
    }
    // The retry needs a lobe that could be built and a best score, over all offers so far, that is
    // not above zero. Its loop still has to beat that score.
    if (hasLobe && auction.BestScore() <= 0) {
        const LobeDice freshDice = RollLobeDice(plan.Self.Rng);
        auction.Offer(lobeFrom(freshDice, TryPickExpansionStart(plan, BoredomKickRadius)));
    }
    return auction.BestGoals();
}

// Returns at least one goal in each case. The order matters: a bot whose trail has become too long
// to extend must turn home before patrols or new loops are considered.
PointList PlanGoals(const PlanPicture& plan) {
    if (plan.TrailLength > 1 && plan.AffordableTrail(plan.Gap) < MinContinuationTrail) {
        return {plan.WayHome(plan.Position)};
    }
    if (plan.ReachLeft < PlanPicture::MinBiteReach) {
        return {plan.NudgeInside(PatrolPoint(plan))};
    }
    // The gap that makes the bot hold shrinks with its handicap, from 3.5 at none to 1.75 at 1.
    if (plan.Binder && !plan.IsPressing && !plan.Reconnect && plan.Gap < DoorstepHoldGap * (1 - plan.Handicap / 2)) {
        return {HoldGoal(plan, SafestBorderPoint(plan))};
    }
    const PointList loop = ChooseLoop(plan);
    return loop.empty() ? PointList{HoldGoal(plan, NearestFrontierPoint(plan))} : loop;
}

} // namespace

NodeStatus SetPathTargetsToExpandTeamZone::operator()(AIContextUser& bot) const {
    // IsDawdling comes first so that its pause is timed even when the bot has no zone. Past this
    // test the zone has points, which the planning below relies on.
    if (IsDawdling(bot) || bot.ZonePoints().empty()) {
        bot.Agent.SetTargets({bot.Arena().ClampInside(DawdleGoal(bot), ArenaMargin)});
    } else if (!KeepsPlan(bot)) {
        bot.Agent.SetTargets(PlanGoals(PlanPicture(*this, bot)));
    }
    // Success also when the old plan was kept, so that a sequence goes on to its next leaf with
    // the targets as they stand.
    return NodeStatus::Success;
}

} // namespace Corvel::Simulation
