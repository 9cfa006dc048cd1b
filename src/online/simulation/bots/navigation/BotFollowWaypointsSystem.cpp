/*
 * Steers each active bot along its waypoints by writing a direction into its input, on verified
 * frames only. A Steering object is built per bot and frame; it first advances the waypoint, then
 * picks a direction. Outside team battles that direction goes out as it is. In team battles it may
 * be bent along the wall, and then passes through drift, overshoot and a turn limit. What must
 * last between frames lives in the NavigationAgent, the Input and the optional BotHumanizer.
 */
#include "online/simulation/bots/navigation/BotFollowWaypointsSystem.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/bots/AIContextUser.h"
#include "online/simulation/movement/SpeedUtils.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation {
namespace {

constexpr Fixed AimDriftDeg = 4;
constexpr Fixed DriftFreqA = 0.02_fx;
constexpr Fixed DriftFreqB = 0.05_fx;
constexpr int DriftPeriodTicks = 3600;
constexpr Fixed CalmTurnDegPerSec = 900;
constexpr Fixed SnapTurnDegPerSec = 2700;
constexpr Fixed UrgencySnapRange = 4;
constexpr Fixed UrgencyCalmRange = 13;
constexpr Fixed ReactionUrgency = 0.7_fx;
constexpr Fixed ComposureJitterMult = 2.5_fx;
constexpr Fixed OvershootTriggerDeg = 30;
constexpr Fixed OvershootMagDeg = 12;
constexpr Fixed OvershootIdleDeg = 2;
constexpr Fixed OvershootDecay = 0.8_fx;

/// A goal or waypoint this close to the wall lies on it.
constexpr Fixed OnWallDepth = 1;
constexpr Fixed WallGoalReach = 0.25_fx;
constexpr Fixed WallGoalHalfBand = 0.5_fx;
constexpr Fixed RailHoldBiasDeg = 9;
constexpr Fixed RailApproachBand = 1.5_fx;
constexpr Fixed RailApproachGainDegPerUnit = 25;
constexpr Fixed RailApproachMaxDeg = 45;
// Below ReachRadius by half a unit, so a bot that slides along the wall still comes within reach
// of the waypoint as it passes.
constexpr Fixed RailHoldMaxWaypointDepth = ReachRadius - 0.5_fx;
constexpr Fixed RailSweepPopDepth = 2.5_fx;
constexpr Fixed RailSweepPopHalfBand = 1;
constexpr Fixed WallGrindDot = 0.5_fx;
constexpr Fixed RailEscapeInward = 0.8_fx;
constexpr Fixed RailEscapeAlong = 0.6_fx;
constexpr Fixed RailBlockedStepSqr = Tiny;
constexpr int RailBlockedLimitTicks = 10;
constexpr int RailEscapeDurationTicks = 15;

/// One bot's steering during one frame.
class Steering {
public:
    Steering(Frame& frame, Entity bot)
        : _frame(frame),
          _arena(frame.Arena()),
          _bot(bot),
          _agent(frame.Get<NavigationAgent>(bot)),
          _input(frame.Get<Bot>(bot).Input),
          _humanizer(frame.TryGet<BotHumanizer>(bot)),
          _transform(frame.Get<Transform2D>(bot)),
          _isAtEdge(frame.Has<IsAtEdge>(bot)),
          _ridesWalls(frame.Config().IsTeamBattle() && frame.Config().EdgeSlideEnabled) {}

    void Update() {
        if (_agent.State != NavigationAgentState::FollowingPath) {
            ReleaseWallGrind();
            return;
        }
        // The empty check must come first: AdvanceWaypoint clamps to the last index, which would
        // be -1 here.
        if (_agent.Waypoints.empty() || !AdvanceWaypoint()) {
            return;
        }
        FixedVector2 direction = ToWaypoint().Normalized();
        if (!_frame.Config().IsTeamBattle() || direction.IsZero()) {
            _input.SetDirection(direction);
            return;
        }
        if (_ridesWalls) {
            // Runs even when the bot does not hold the wall, because it also records the position
            // that the next frame compares with.
            direction = EscapeWhenStuck(HoldsWall() ? PressedIntoWall() : direction);
        }
        _input.SetDegrees(HumanAimDegrees(direction));
    }

private:
    int LastWaypointIndex() const { return static_cast<int>(_agent.Waypoints.size()) - 1; }
    FixedVector2 Waypoint() const { return _agent.Waypoints[static_cast<std::size_t>(_agent.CurrentWaypointIndex)]; }
    FixedVector2 ToWaypoint() const { return Waypoint() - _transform.Position; }
    FixedVector2 Normal() const { return _arena.SmoothInwardNormal(_transform.Position); }
    Fixed WaypointAlongWall() const { return Abs(Dot(ToWaypoint(), Normal().TurnedRight())); }

    // A zero direction gives the right-hand tangent, so the result is never zero for want of a
    // preference.
    FixedVector2 TangentTowards(FixedVector2 direction) const {
        const FixedVector2 tangent = Normal().TurnedRight();
        return Dot(direction, tangent) < 0 ? -tangent : tangent;
    }

    /// The present goal is one of a run along the wall.
    bool IsOnRailRun() const {
        // Two goals at least: with a single goal left the bot is to strike the wall there, not to
        // ride past.
        return _ridesWalls && _agent.Targets.size() >= 2 && _arena.IsNearWall(_agent.Targets.front(), OnWallDepth);
    }

    bool IsSweepingWall() const {
        return _isAtEdge && IsOnRailRun() && _arena.IsNearWall(Waypoint(), RailSweepPopDepth);
    }

    bool HasReachedWaypoint() const {
        // Outside the special case for the final wall goal, coming within ReachRadius is enough.
        // While sweeping, being level with the waypoint to within one unit also counts, however
        // deep it lies, since a bot held to the wall may never get closer.
        const Fixed distanceSq = ToWaypoint().SqrMagnitude();
        const bool isFinal = _agent.CurrentWaypointIndex == LastWaypointIndex() && _agent.Targets.size() == 1;
        if (_ridesWalls && isFinal && _arena.IsNearWall(Waypoint(), OnWallDepth)) {
            // A strike on the wall has to land, not just come close.
            const bool isLevel =
                _isAtEdge && distanceSq <= Square(ReachRadius) && WaypointAlongWall() <= WallGoalHalfBand;
            return isLevel || distanceSq <= Square(WallGoalReach);
        }
        return distanceSq <= Square(ReachRadius) || (IsSweepingWall() && WaypointAlongWall() <= RailSweepPopHalfBand);
    }

    /// False when that was the path's last waypoint.
    bool AdvanceWaypoint() {
        _agent.CurrentWaypointIndex = std::clamp(_agent.CurrentWaypointIndex, 0, LastWaypointIndex());
        // The index moves only when the waypoint is reached, and by one waypoint per frame. On the
        // last one it runs past the end, which the clamp above tolerates.
        if (!HasReachedWaypoint() || ++_agent.CurrentWaypointIndex <= LastWaypointIndex()) {
            return true;
        }
        _agent.State = NavigationAgentState::ReachedTarget;
        // Dropping the reached goal makes the next one the front, which is where the following
        // path request looks.
        if (!_agent.Targets.empty()) {
            _agent.Targets.erase(_agent.Targets.begin());
        }
        return false;
    }

    bool HoldsWall() const {
        if (IsSweepingWall() || (_isAtEdge && _arena.IsNearWall(Waypoint(), OnWallDepth))) {
            return true;
        }
        // Not yet at the edge, the bot joins the wall early only within 1.5 units of it, and only
        // if the waypoint is further along the wall than the wall is away. Otherwise it would turn
        // aside from a waypoint almost straight ahead.
        const Fixed gap = _arena.DistanceToBoundary(_transform.Position);
        return gap <= RailApproachBand && WaypointAlongWall() > gap && IsOnRailRun() &&
               _arena.IsNearWall(Waypoint(), RailHoldMaxWaypointDepth);
    }

    FixedVector2 PressedIntoWall() const {
        const Fixed gap = _arena.DistanceToBoundary(_transform.Position);
        // The tilt towards the wall grows with the gap: 9 degrees when touching, 34 at one unit,
        // and the cap of 45 from 1.44 units on. The normal points inward, so subtracting it
        // presses outward.
        const Fixed tilt = Min(RailHoldBiasDeg + RailApproachGainDegPerUnit * gap, RailApproachMaxDeg) * DegToRad;
        return TangentTowards(ToWaypoint()) * Cos(tilt) - Normal() * Sin(tilt);
    }

    FixedVector2 EscapeWhenStuck(FixedVector2 direction) const {
        if (!_humanizer) {
            return direction;
        }
        // The exchange stores the new position and hands back the old one, so this is the squared
        // step since the last call.
        const Fixed movedSq =
            DistanceSquared(std::exchange(_humanizer->RailLastPosition, _transform.Position), _transform.Position);
        _humanizer->RailBlockedTicks = _isAtEdge && movedSq < RailBlockedStepSqr ? _humanizer->RailBlockedTicks + 1 : 0;
        // Ten blocked ticks in a row start an escape of 15 frames. The count starts afresh, so a
        // bot that stays stuck can trigger another.
        if (_humanizer->RailBlockedTicks >= RailBlockedLimitTicks) {
            _humanizer->RailBlockedTicks = 0;
            _humanizer->RailEscapeTicks = RailEscapeDurationTicks;
        }
        if (_humanizer->RailEscapeTicks <= 0) {
            return direction;
        }
        --_humanizer->RailEscapeTicks;
        // 0.8 inward and 0.6 along give a unit vector (0.64 + 0.36 = 1) about 53 degrees off the
        // wall, still going the way it wanted.
        return Normal() * RailEscapeInward + TangentTowards(direction) * RailEscapeAlong;
    }

    void ReleaseWallGrind() const {
        // Without a path to follow the last input stays in force. If it points within 60 degrees
        // of straight into the wall, it is turned along the wall, towards the next goal if there
        // is one.
        if (_frame.Config().IsTeamBattle() && _isAtEdge && _input.HasInput() &&
            Dot(_input.GetDirection(), -Normal()) > WallGrindDot) {
            _input.SetDirection(
                TangentTowards(_agent.Targets.empty() ? FixedVector2{} : _agent.Targets.front() - _transform.Position));
        }
    }

    bool IsReacting() const { return _humanizer && _humanizer->Threatened; }

    /// Two slow waves, in a phase of the bot's own.
    Fixed AimDrift() const {
        const int tick = _frame.Number() % DriftPeriodTicks;
        // The mean of two sines stays within -1 and 1, so the drift is at most 4 degrees, or 10
        // while the bot reacts to a threat.
        const Fixed wave = (Sin(_bot.Index + DriftFreqA * tick) + Sin(2 * _bot.Index + DriftFreqB * tick)) / 2;
        return wave * AimDriftDeg * (IsReacting() ? ComposureJitterMult : Fixed(1)) * DegToRad;
    }

    Fixed TakeOvershoot(Fixed aim) const {
        if (!_humanizer) {
            return 0;
        }
        Fixed& overshoot = _humanizer->Overshoot;
        const Fixed error = WrapAngle(aim - _transform.Rotation);
        // A new overshoot needs a turn of more than 30 degrees and the previous one nearly faded.
        // It starts at 12 degrees and shrinks by a fifth per call: 12, 9.6, 7.68, and so on. After
        // nine calls it is about 1.6, below the idle limit of 2, and another may begin.
        if (Abs(error) > OvershootTriggerDeg * DegToRad && Abs(overshoot) < OvershootIdleDeg * DegToRad) {
            overshoot = (error > 0 ? OvershootMagDeg : -OvershootMagDeg) * DegToRad;
        }
        return std::exchange(overshoot, overshoot * OvershootDecay);
    }

    Fixed Urgency() const {
        const auto team = TeamUtils::TeamUnderRules(_frame, _bot);
        const Fixed enemy =
            team ? Sqrt(TeamUtils::NearestEnemyDistanceSq(_frame, *team, _transform.Position)) : UrgencyCalmRange;
        // Rises from 0 at 13 units from the nearest enemy to 1 at 4 units; 8.5 units give 0.5. A
        // threatened bot has at least 0.7, and a bot without a team counts as 13 units away.
        return Max(IsReacting() ? ReactionUrgency : Fixed(),
                   Clamp01((UrgencyCalmRange - enemy) / (UrgencyCalmRange - UrgencySnapRange)));
    }

    Fixed HumanAimDegrees(FixedVector2 direction) const {
        const Fixed drifted = direction.Angle() + AimDrift();
        const Fixed aim = drifted + TakeOvershoot(drifted);
        const Fixed speedFactor = Max(1, SpeedUtils::SustainedSpeed(_frame, _bot) / SpeedUtils::BaselineSpeed(_frame));
        // Calm allows 900 degrees a second and full urgency 2700, so an urgency of 0.7 gives 2160.
        // Speed above the baseline raises the limit, but slowness never lowers it.
        const Fixed maxStep =
            Lerp(CalmTurnDegPerSec, SnapTurnDegPerSec, Urgency()) * speedFactor * DegToRad * _frame.DeltaTime();
        // Turns on from the direction last ordered, not from the body's rotation, so that the
        // limited steps add up even if the body lags behind. WrapAngle makes it take the shorter
        // way round.
        const Fixed current = _input.HasInput() ? _input.AngleRad() : _transform.Rotation;
        return Repeat(current + Clamp(WrapAngle(aim - current), -maxStep, maxStep), TwoPi) * RadToDeg;
    }

    const Frame& _frame;
    const ArenaConfig& _arena;
    Entity _bot;
    NavigationAgent& _agent;
    Input& _input;
    BotHumanizer* _humanizer;
    const Transform2D& _transform;
    bool _isAtEdge;
    bool _ridesWalls;
};

} // namespace

void BotFollowWaypointsSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    for (const Entity bot : frame.Filter<NavigationAgent, Bot, Transform2D, ActiveState>()) {
        Steering(frame, bot).Update();
    }
}

} // namespace Corvel::Simulation
