/*
 * Turns input near a wall into a heading, a speed multiplier and a velocity along that wall.
 * TrySteer decides whether the player is on the rail, PrepareVelocity advances the charge or the
 * exit boost by one fixed step, and ApplyVelocity bends the velocity with the override left by
 * that step. The charge outlives a short break from the rail, while the exit carry holds the boost
 * of a player who has left. An older slide, without steering, takes over when auto-align is off or
 * the player runs automatically.
 */
#include "gameplay/arena/edge/IceRailRide.h"

#include "core/services/ServiceController.h"
#include "engine/runtime/Time.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/parts/Steering.h"
#include "gameplay/territory/collision/CustomCollisionController.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

/// Input that runs less along the wall than this leaves the choice of direction to the velocity.
constexpr float WindingInputAlignmentMin = 0.5f;
constexpr float MinSqrMagnitude = 1e-6f;
constexpr float MinWindingVelocitySqrMagnitude = 1e-4f;
constexpr float MinSlideSpeed = 0.001f;
constexpr float MinRailStep = 0.05f;
constexpr float StalledSpeed = 2.f;
constexpr float CornerProbeDistance = 0.3f;
constexpr float LaunchConfirmationTicks = 2.f;
constexpr float MinScale = 0.01f;
/// The sine of 2 degrees.
constexpr float PeelOffDeadzoneAlignment = 0.0348995f;

bool HasInput(const IceRailPlayerFrame& frame) {
    return SqrMagnitude(frame.InputVector) > MinSqrMagnitude;
}

/// A span of no length is over at once.
float Progress(float elapsed, float seconds) {
    return seconds <= 0.f ? 1.f : Math::Clamp01(elapsed / seconds);
}

} // namespace

// Settings() goes through the controller without a check, so callers must see this succeed first.
// For a player who is not local it is false and looks nothing up.
bool IceRailRide::FindController(const IceRailPlayerFrame& frame) {
    if (frame.IsLocalPlayer && !_controller) {
        _controller = ServiceController::TryGet<MapEdgeSparksVfxController>();
    }
    return frame.IsLocalPlayer && _controller;
}

const IceRailSettings& IceRailRide::Settings() const {
    return _controller->Settings();
}

// Steering

std::optional<float> IceRailRide::TrySteer(const IceRailPlayerFrame& frame) {
    if (!FindController(frame) || !Settings().IsAutoAlignActive || !_controller->HasWallGeometry()) {
        Disengage();
        return std::nullopt;
    }
    // A pause returns before anything changes, so the ride and its charge go on afterwards.
    if (frame.IsPaused) {
        return std::nullopt;
    }
    if (frame.IsJumping || frame.IsMovementBlocked) {
        Abort();
        return std::nullopt;
    }

    const auto edge = _controller->Wall().TryResolveEdge(frame.Position, _heldSegmentIndex);
    if (edge) {
        _inwardNormal = edge->InwardNormal;
    }
    // A rider without fresh input stays on as long as an edge is found; a player off the rail has
    // to pass TryEngage.
    const bool isOnRail =
        edge && (_engaged ? !IsFreshInput(frame) || EvaluateFreshInput(Normalized(frame.InputVector), *edge)
                          : TryEngage(frame, *edge));
    if (!isOnRail) {
        Disengage();
    }
    if (!IsRiding()) {
        return std::nullopt;
    }
    SteerAlongRail(frame);
    return Steering::HeadingOf(_direction);
}

bool IceRailRide::TryEngage(const IceRailPlayerFrame& frame, const EdgeQuery& edge) {
    const IceRailSettings& settings = Settings();
    // At scale 2 the wall has to be within 1.2 units. The lower limit on the scale keeps the reach
    // above zero.
    if (edge.SignedInsideDistance > settings.AutoAlignEdgeEngageDistance * std::max(frame.Scale, MinScale)) {
        return false;
    }
    const Vector2 input = HasInput(frame) ? Normalized(frame.InputVector) : frame.Forward;
    const float inward = Dot(input, edge.InwardNormal);
    float along = Dot(input, edge.ForwardTangent);
    // Input that points at the wall needs a clearer lean to one side than input that points away
    // from it, since the brake alignment is never below the bump deadzone.
    const float deadzone = inward < 0.f ? settings.AutoAlignBrakeAlignment : settings.IceRailsBumpDeadzoneAlignment;
    if (std::abs(along) < deadzone || inward > settings.AutoAlignEscapeInwardThreshold) {
        return false;
    }
    // Input less than 30 degrees from straight at the wall says little about the side, so a moving
    // player keeps its direction: with an along of 0.4 and a velocity against the tangent, the
    // ride goes against the tangent.
    if (std::abs(along) < WindingInputAlignmentMin && SqrMagnitude(frame.Velocity) > MinWindingVelocitySqrMagnitude) {
        along = Dot(frame.Velocity, edge.ForwardTangent);
    }

    _windingDirection = along >= 0.f ? 1 : -1;
    _lastEvaluatedInput = input;
    // Coming back to the rail cancels a launch that is still pending. The charge was not spent
    // yet, so the ride goes on with it.
    _exit = {};
    _engaged = true;
    _braking = false;
    return true;
}

bool IceRailRide::IsFreshInput(const IceRailPlayerFrame& frame) const {
    if (!HasInput(frame)) {
        return false;
    }
    // A stick that is held still rides on round every bend. A key that is held, or pressed again, says where the
    // player wants to go in every step: into the land, it leaves the edge.
    return frame.IsKeyInput ||
           Angle(_lastEvaluatedInput, Normalized(frame.InputVector)) >= Settings().AutoAlignEscapeInputDeltaDegrees;
}

bool IceRailRide::EvaluateFreshInput(Vector2 input, const EdgeQuery& edge) {
    const IceRailSettings& settings = Settings();
    // The comparison is with the last input that was judged, not with the last step's, so a slow
    // turn adds up: at 3 degrees a step, the fourth step reaches 10 and counts as fresh.
    _lastEvaluatedInput = input;
    const float inward = Dot(input, edge.InwardNormal);
    const float onward = Dot(input, edge.ForwardTangent) * static_cast<float>(_windingDirection);
    // Pushing almost straight into the wall brakes: the rider stays engaged, but TrySteer gives no
    // heading.
    _braking = inward < 0.f && std::abs(onward) < settings.AutoAlignBrakeAlignment;

    if (inward > settings.AutoAlignEscapeInwardThreshold) {
        BeginExitCarry(/*allowInertia=*/true);
        return false;
    }
    // Leaving wins over turning round. With an inward part of 0.7 and an onward part of -0.71 the
    // rider exits; with 0.5 and -0.87 it reverses.
    if (inward < settings.AutoAlignEscapeInwardThreshold && onward < -settings.AutoAlignReverseAlignment) {
        _windingDirection = -_windingDirection;
        if (settings.IsDirectionResetActive) {
            DropCharge();
        }
    }
    return true;
}

void IceRailRide::TurnSharpCorner(const IceRailPlayerFrame& frame) {
    // The next wall stops a rider before its look-ahead reaches the corner, while the held wall is still as near.
    if (!frame.IsAtEdge || _charge.RideSeconds <= 0.f || Dot(frame.Velocity, _direction) > StalledSpeed) {
        return;
    }
    // The probe starts without a held segment, so that it can find the next wall instead of the
    // one being ridden.
    int blocking = None;
    const auto ahead = _controller->Wall().TryResolveEdge(frame.Position + _direction * CornerProbeDistance, blocking);
    // Only a wall that faces the rider blocks it; one that runs on or bends away is left to
    // WalkWall.
    if (ahead && Dot(ahead->InwardNormal, _direction) < 0.f) {
        _heldSegmentIndex = blocking;
    }
}

void IceRailRide::SteerAlongRail(const IceRailPlayerFrame& frame) {
    TurnSharpCorner(frame);
    // At 10 units a second and a step of 0.02 seconds this looks 0.2 ahead. Below 2.5 units a
    // second the minimum of 0.05 takes over, so that a stalled rider still gets a heading from
    // further along.
    const float lookAhead = std::max(Magnitude(frame.Velocity) * Time::FixedStep(), MinRailStep);
    const WallWalk walk = _controller->Wall().WalkWall(frame.Position, _heldSegmentIndex, _windingDirection, lookAhead);
    _direction = walk.Heading;
    _inwardNormal = walk.InwardNormal;
}

void IceRailRide::Disengage() {
    // An exit that EvaluateFreshInput has just begun must survive this call, which would otherwise
    // judge it again without inertia.
    if (_engaged && _exit.Boost <= 0.f && _controller) {
        BeginExitCarry(/*allowInertia=*/false);
    }
    _engaged = false;
    _braking = false;
}

void IceRailRide::Abort() {
    _engaged = false;
    _braking = false;
    _exit = {};
    DropCharge();
}

// Speed

void IceRailRide::PrepareVelocity(const IceRailPlayerFrame& frame, PlayerSpeedModel& speedModel) {
    // The override lasts for one step. Unless a branch below sets it anew, ApplyVelocity returns
    // the desired velocity as it is.
    _override.reset();
    SetSpeedMultiplier(TickSpeed(frame, speedModel), speedModel);
}

float IceRailRide::TickSpeed(const IceRailPlayerFrame& frame, PlayerSpeedModel& speedModel) {
    if (!FindController(frame) || frame.IsMovementBlocked || frame.IsJumping) {
        return TickDisengaged();
    }
    if (Settings().IsAutoAlignActive && !frame.IsAutoRunActive) {
        return TickAutoAlignSpeed();
    }
    if (!frame.IsAtEdge || !Settings().IsIceRailsActive || !_controller->HasWallGeometry()) {
        return TickDisengaged();
    }
    // The ride's own boost is divided out, so that it does not feed into the next step: a speed of
    // 15 under a multiplier of 1.5 counts as 10.
    const float ownMultiplier = speedModel.GetLinearMultiplier(_speedMultiplierId);
    return TickLegacySlideSpeed(frame.Position, frame.Forward * speedModel.GetLinearSpeed() / ownMultiplier);
}

float IceRailRide::TickAutoAlignSpeed() {
    if (!_engaged) {
        // Called for the grace period it counts; the speed comes from the exit carry.
        TickDisengaged();
        return TickExitCarrySpeed();
    }
    // With direction reset on, braking uses up the grace period as if off the rail. Otherwise the
    // charge waits, neither growing nor running out.
    if (_braking && Settings().IsDirectionResetActive) {
        return TickDisengaged();
    }
    _charge.SecondsOffRail = 0.f;
    if (_braking) {
        return 1.f;
    }

    _charge.RideSeconds += Time::FixedStep();
    if (Settings().IsTierSystemActive) {
        TickTierProgression();
    } else {
        TickRampProgression();
    }
    // The heading and the normal are those that TrySteer found in this step, so it has to run
    // first. The offset presses the rider outward against the wall.
    _override = {_direction, -_inwardNormal * Settings().AutoAlignEdgeHugSpeed};
    return 1.f + CurrentBoost();
}

float IceRailRide::TickLegacySlideSpeed(Vector2 position, Vector2 desired) {
    if (Magnitude(desired) < MinSlideSpeed) {
        return TickDisengaged();
    }
    const IceRailSettings& settings = Settings();
    const Vector2 normal = _controller->ResolveInwardEdgeNormal(position);
    const Vector2 heading = Normalized(desired);
    const float along = Cross(normal, heading);
    const bool peelsOff = CustomCollisionController::GetInstance() && Dot(heading, normal) > PeelOffDeadzoneAlignment;
    if (peelsOff || std::abs(along) < settings.IceRailsBumpDeadzoneAlignment) {
        return TickDisengaged();
    }

    const int side = along > 0.f ? 1 : -1;
    // The sign starts at 0, which matches neither side, so the first slide drops nothing.
    if (settings.IsDirectionResetActive && _slideSign == -side) {
        DropCharge();
    }
    _slideSign = side;
    _charge.SecondsOffRail = 0.f;
    _charge.RideSeconds += Time::FixedStep();
    _override = {Perpendicular(normal) * static_cast<float>(side), {}};
    return 1.f + settings.IceRailsSlideSpeedBoost * GetRampProgress();
}

float IceRailRide::TickExitCarrySpeed() {
    if (_exit.Boost <= 0.f) {
        return 1.f;
    }
    _exit.ElapsedSeconds += Time::FixedStep();
    // With a step of 0.02 seconds the launch is confirmed at 0.04, the second step off the rail.
    if (_exit.IsLaunchPending && _exit.ElapsedSeconds >= LaunchConfirmationTicks * Time::FixedStep()) {
        _exit.IsLaunchPending = false;
        // The charge is spent, not lost, so it is emptied here without the notice that DropCharge
        // would send.
        _charge = {};
        _controller->NotifySlingshotFired(_exit.FiredTier);
    }

    const float fading = _exit.ElapsedSeconds - _exit.HoldSeconds;
    if (fading <= 0.f) {
        return 1.f + _exit.Boost;
    }
    const float faded = Progress(fading, Settings().ExitInertiaSeconds);
    // The emptied carry makes the result below exactly 1, whatever the decay curve gives at its
    // end.
    if (faded >= 1.f) {
        _exit = {};
    }
    return 1.f + _exit.Boost * Math::Clamp01(_controller->EvaluateExitCarryDecay(faded));
}

float IceRailRide::TickDisengaged() {
    if (_charge.RideSeconds <= 0.f) {
        return 1.f;
    }
    _charge.SecondsOffRail += Time::FixedStep();
    if (!_controller || _charge.SecondsOffRail >= Settings().IceRailsSlideDisengageGraceSeconds) {
        DropCharge();
    }
    return 1.f;
}

void IceRailRide::SetSpeedMultiplier(float multiplier, PlayerSpeedModel& speedModel) {
    if (Math::Approximately(multiplier, 1.f)) {
        speedModel.ClearMultiplier(std::exchange(_speedMultiplierId, None));
        return;
    }
    if (!speedModel.HasMultiplier(_speedMultiplierId)) {
        _speedMultiplierId = speedModel.AddMultiplier(1.f, 1.f);
    }
    speedModel.UpdateMultiplier(_speedMultiplierId, multiplier, 1.f);
}

Vector2 IceRailRide::ApplyVelocity(Vector2 desired, const PlayerSpeedModel& speedModel) const {
    if (!_override) {
        return desired;
    }
    // Only the length of the desired velocity counts. A speed of 10 with a push of 3 gives about
    // 10.44, and the cap then shortens both parts alike.
    const Vector2 velocity = Magnitude(desired) * _override->Direction + _override->Offset;
    return ClampMagnitude(velocity, speedModel.ApplyAdditionalSpeedCap(Magnitude(velocity)));
}

// The charge

void IceRailRide::TickTierProgression() {
    const IceRailSettings& settings = Settings();
    _charge.TierSeconds += Time::FixedStep();
    while (_charge.CompletedTiers < settings.TierCount()) {
        const float seconds = settings.Tier(_charge.CompletedTiers + 1).DurationSeconds;
        if (_charge.TierSeconds < seconds) {
            return;
        }
        // The surplus goes to the next tier: 1.02 seconds against a tier of 1 leave 0.02. The loop
        // also passes several short tiers in one step.
        _charge.TierSeconds -= seconds;
        _charge.IsReady = true;
        // The notice names the tier now being filled, so finishing the last one sends none.
        if (++_charge.CompletedTiers < settings.TierCount()) {
            _controller->NotifyTierChanged(_charge.CompletedTiers + 1);
        }
    }
}

void IceRailRide::TickRampProgression() {
    if (!_charge.IsReady && Settings().IsSlingshotActive && GetRampProgress() >= Settings().SlingshotMinRampProgress) {
        _charge.IsReady = true;
        _controller->NotifySlingshotReady();
    }
}

float IceRailRide::GetRampProgress() const {
    return Progress(_charge.RideSeconds, Settings().IceRailsSlideSpeedBoostRampSeconds);
}

float IceRailRide::GetTierBoost() const {
    const IceRailSettings& settings = Settings();
    const int completed = _charge.CompletedTiers;
    const float reached = completed > 0 ? settings.Tier(completed).SpeedBoost : 0.f;
    // Past the last tier there is no next one to blend toward, and Tier() would be out of range.
    if (completed >= settings.TierCount()) {
        return reached;
    }
    const IceRailTier& next = settings.Tier(completed + 1);
    // With boosts of 0.2 and 0.4, a rider halfway through the second tier gets 0.3.
    return Math::Lerp(reached, next.SpeedBoost, Progress(_charge.TierSeconds, next.DurationSeconds));
}

float IceRailRide::CurrentBoost() const {
    return Settings().IsTierSystemActive ? GetTierBoost() : GetRampProgress() * Settings().IceRailsSlideSpeedBoost;
}

void IceRailRide::BeginExitCarry(bool allowInertia) {
    const IceRailSettings& settings = Settings();
    const bool isCharged = settings.IsTierSystemActive ? _charge.CompletedTiers > 0
                                                       : GetRampProgress() >= settings.SlingshotMinRampProgress;
    if (settings.IsSlingshotActive && isCharged) {
        // The launch takes the tier in progress: one completed tier fires tier 2, and three still
        // fire tier 3. Without tiers the count is 0, which selects the plain factor.
        const int tier = std::min(_charge.CompletedTiers + 1, settings.TierCount());
        _exit = {.Boost = tier > 0 ? settings.Tier(tier).SlingshotOverspeedFactor : settings.SlingshotOverspeedFactor,
                 .HoldSeconds = settings.SlingshotHoldSeconds,
                 .IsLaunchPending = true,
                 .FiredTier = tier};
    } else if (allowInertia && settings.IsExitInertiaActive) {
        // No hold time is set, so this boost starts to fade in the first step.
        _exit = {.Boost = CurrentBoost()};
    }
}

void IceRailRide::DropCharge() {
    if (std::exchange(_charge, {}).IsReady && _controller) {
        _controller->NotifySlingshotChargeLost();
    }
}

// Interruptions

void IceRailRide::ClearSpeedMultiplier(PlayerSpeedModel& speedModel) {
    SetSpeedMultiplier(1.f, speedModel);
    _override.reset();
}

void IceRailRide::AbortForJump(PlayerSpeedModel& speedModel) {
    Abort();
    ClearSpeedMultiplier(speedModel);
    if (_controller) {
        _controller->CancelRidePresentation();
    }
}

void IceRailRide::Reset(Vector2 fallbackDirection, PlayerSpeedModel& speedModel) {
    // The multiplier has to go while its id is known. After the assignment below, nothing here
    // could remove it from the speed model. The notices need the controller for the same reason.
    ClearSpeedMultiplier(speedModel);
    DropCharge();
    if (_controller) {
        _controller->NotifyPlayerReset();
    }
    *this = {};
    _direction = fallbackDirection;
}

} // namespace Corvel
