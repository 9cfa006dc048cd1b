/*
 * Adds states and trail sensors to the default brain. In a thinking tick the sensors run first and
 * may replace the plan with a sidestep or a hunt; then a bot that has calmed down, or has nothing
 * left to do, goes back to looping, and the base update follows. State changes go through
 * TransitionToState, which empties the plan, so a new plan must be set after it. SetProfile is the
 * exception: it sets the state alone.
 */
#include "gameplay/bots/brains/StateBasedAIController.h"

#include "engine/runtime/Time.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/geometry/TrailQueryUtils.h"
#include "utils/extensions/Vectors.h"

namespace Corvel {
namespace {

using enum AIControllerState;
using Hunting = AIControllerHuntingType;

// Each try draws a whole new loop and tests its three legs.
constexpr int ClearLoopTries = 10;
constexpr float LoopClearance = 5.f;
/// Where along the chord from exit to entry the loop's corners lie.
constexpr float FirstCorner = 0.33f;
constexpr float SecondCorner = 0.66f;

constexpr std::array ProbeAngles{-30.f, 0.f, 30.f};
/// In detection radii.
constexpr float ProbeLength = 1.5f;
constexpr float ProbeRadius = 0.4f;
constexpr float MinForwardDistance = 0.01f;

// Counted in sensor runs, not in seconds.
constexpr int ClearRunsToCalmDown = 6;
constexpr float CalmDownSeconds = 0.5f;
/// A sidestep takes this share of the free room, and at least that share of the detection radius.
constexpr float SidestepRoomShare = 0.9f;
constexpr float MinSidestepShare = 0.75f;
constexpr float NearSidestepDistance = 4.f;

} // namespace

void StateBasedAIController::SetProfile(const BotProfile& profile) {
    if (!profile) {
        return;
    }
    _profile = profile;
    _state = profile->State;
    // A profile with the default type leaves the earlier type in force. The plan and a pending
    // return to looping stay too.
    if (profile->HuntingType != Hunting::Default) {
        _huntingType = profile->HuntingType;
    }
}

bool StateBasedAIController::IsAvoidanceMode() const {
    // Depends on the order of the enum: types from TargetOwnTrail on hunt, and those below it, bar
    // Default, avoid.
    return _huntingType != Hunting::Default && !IsHuntingMode();
}

void StateBasedAIController::UpdateAI() {
    if (ShouldThink() && !IsForcedToWalk()) {
        RunSensors();
        const bool isCalm = _returnToLoopingAt && Time::UnscaledNow() >= *_returnToLoopingAt;
        // This follows the sensors, so a sidestep planned in this tick already counts as a plan.
        if (isCalm || (_state != Looping && _state != Probing && _waypoints.empty())) {
            TransitionToState(Looping);
        }
    }
    AIController::UpdateAI();
}

AIController::Loop StateBasedAIController::GenerateWaypoints() {
    // Only a bot that is avoiding a trail pays for the tests. If all ten loops are blocked, it
    // gets an eleventh, untested.
    for (int i = 0; _state == AvoidingTrail && i < ClearLoopTries; ++i) {
        if (const Loop loop = DrawLoop(); IsClear(loop)) {
            return loop;
        }
    }
    return DrawLoop();
}

AIController::Loop StateBasedAIController::DrawLoop() const {
    const Vector2 exit = ChooseRandomZoneDest();
    const Vector2 entry = ChooseRandomZoneDest();
    const Vector2 side = Perpendicular(Normalized(entry - exit));
    const auto corner = [&](float along) {
        // Each corner draws its own distance. With exit (0, 0), entry (10, 0) and draws of 5 and
        // 7, the corners lie at x = 3.3 and 6.6, 5 and 7 away from the chord. Swapping exit and
        // entry turns the loop to the other side.
        return Lerp(exit, entry, along) + side * Vectors::RandomBetween(_profile->Looping.LoopDistance);
    };
    return {exit, corner(FirstCorner), corner(SecondCorner), entry};
}

bool StateBasedAIController::IsClear(const Loop& loop) const {
    // The way from the bot to the loop's exit is not tested.
    for (std::size_t i = 1; i < loop.size(); ++i) {
        const Vector2 leg = loop[i] - loop[i - 1];
        if (!TrailQueryUtils::IsSampledPathClear(loop[i - 1], Normalized(leg), Magnitude(leg), LoopClearance,
                                                 _profile->Sensors.TrailLayer)) {
            return false;
        }
    }
    return true;
}

void StateBasedAIController::RunSensors() {
    _timeSinceLastSensorCheck += Time::Delta();
    const bool isAlert =
        (_state == HuntingTarget || _state == AvoidingTrail || _state == Probing) && !HasReachedDestination();
    // SensorFrequency is used as an interval: at 0.5 a calm bot senses twice a second. An alert
    // bot that is still on its way senses in every tick.
    if (!isAlert && _timeSinceLastSensorCheck < _profile->Sensors.SensorFrequency) {
        return;
    }
    _timeSinceLastSensorCheck = 0.f;
    if (IsAvoidanceMode()) {
        RunAvoidanceSensors();
    } else if (IsHuntingMode() && _state != HuntingTarget) {
        RunHuntingSensors();
    }
}

// Avoiding and hunting share this filter; the mode decides what is done about a trail that passes
// it.
bool StateBasedAIController::ReactsTo(int trailOwner) const {
    const bool isOwn = trailOwner == _player->OwnerID();
    switch (_huntingType) {
    case Hunting::TargetOwnTrail:
        return isOwn;
    case Hunting::AvoidOwnTrail:
        return isOwn && !IgnoresOwnTrail();
    case Hunting::AvoidLocalPlayerTrail:
    case Hunting::HuntLocalPlayer:
        return trailOwner == LocalPlayerOwnerId;
    case Hunting::AvoidBotsTrails:
        return trailOwner != LocalPlayerOwnerId && !(isOwn && IgnoresOwnTrail());
    case Hunting::HuntBots:
        // Its own trail is always in reach, and chasing that it would circle for ever.
        return trailOwner != LocalPlayerOwnerId && !isOwn;
    case Hunting::AvoidAllTrails:
        return !(isOwn && IgnoresOwnTrail());
    case Hunting::Default:
        break;
    }
    return false;
}

Vector2 StateBasedAIController::Forward() const {
    const Vector2 way = _waypoints.empty() ? Vector2{} : _waypoints.front() - Position();
    // A waypoint almost underfoot gives no usable direction, so the bot's facing stands in.
    return Magnitude(way) > MinForwardDistance ? Normalized(way) : Facing();
}

std::optional<TrailCastHit> StateBasedAIController::ProbeAhead() const {
    const SensorsProfileModel& sensors = _profile->Sensors;
    std::optional<TrailCastHit> nearest;
    for (const float angle : ProbeAngles) {
        // With a detection radius of 10, each ray is 15 long.
        const auto hit =
            TrailQueryUtils::TrailRayCast(Position(), Rotated(Forward(), angle), ProbeLength * sensors.DetectionRadius,
                                          ProbeRadius, sensors.TrailLayer);
        if (hit && ReactsTo(hit->OwnerId) && (!nearest || hit->Distance < nearest->Distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

void StateBasedAIController::RunAvoidanceSensors() {
    const auto threat = ProbeAhead();
    if (threat) {
        // One threat restarts the count, so the clear runs must come in a row.
        _avoidanceClearFrames = 0;
        // A bot already sidestepping plans anew only for a trail within 5. For one further off it
        // finishes its step.
        if (_state != AvoidingTrail || threat->Distance <= SoftWaypointDistance) {
            Sidestep(*threat);
        }
    } else if (_state == AvoidingTrail && ++_avoidanceClearFrames >= ClearRunsToCalmDown) {
        _avoidanceClearFrames = 0;
        ReturnToLoopingSoon();
    }
}

void StateBasedAIController::Sidestep(const TrailCastHit& threat) {
    const SensorsProfileModel& sensors = _profile->Sensors;
    const Vector2 toThreat = Normalized(threat.ContactPoint - Position());
    // A contact point at the bot's own position has no direction, so the way ahead is used.
    const Vector2 left = Perpendicular(toThreat == Vector2{} ? Forward() : toThreat);
    const auto room = [&](Vector2 side) {
        return TrailQueryUtils::ProbeClearDistance(Position(), side, sensors.DetectionRadius, sensors.TrailLayer);
    };
    const float leftRoom = room(left);
    const float rightRoom = room(-left);
    // A trail right ahead is left by a short step; one further off by a step into the free room.
    const float distance =
        threat.Distance <= SoftWaypointDistance
            ? NearSidestepDistance
            : std::max(SidestepRoomShare * std::max(leftRoom, rightRoom), MinSidestepShare * sensors.DetectionRadius);
    // With a radius of 10, a threat at 8 and room of 6 left and 9 right, the step is 8.1 to the
    // right. With room of 3 and 4 it is 7.5, the minimum, which is more than the room found. Equal
    // room goes left.
    const Vector2 step = (leftRoom >= rightRoom ? left : -left) * distance;

    if (_state != AvoidingTrail) {
        // The transition clears both the plan and the deadline, so the deadline is set after it
        // and the plan last. Further sidesteps do not put the deadline off.
        TransitionToState(AvoidingTrail);
        ReturnToLoopingSoon();
    }
    SetPlan(std::array{Position() + step / 2.f, Position() + step});
}

void StateBasedAIController::RunHuntingSensors() {
    const SensorsProfileModel& sensors = _profile->Sensors;
    // Looks all round the bot, unlike the avoidance rays, which only look ahead.
    const auto trail = TrailQueryUtils::FirstTrailInCircle(Position(), sensors.DetectionRadius, sensors.TrailLayer,
                                                           [this](int owner) { return ReactsTo(owner); });
    if (trail) {
        // Must come before Hunt, or it would wipe what Hunt has planned.
        TransitionToState(HuntingTarget);
        Hunt(trail->ContactPoint);
    }
}

void StateBasedAIController::TransitionToState(AIControllerState state) {
    _returnToLoopingAt.reset();
    _state = state;
    SetPlan({});
}

void StateBasedAIController::ReturnToLoopingSoon() {
    // An earlier deadline wins: set at 10.0 it is 10.5, and a call at 10.3 leaves it there.
    _returnToLoopingAt = _returnToLoopingAt.value_or(Time::UnscaledNow() + CalmDownSeconds);
}

} // namespace Corvel
