/*
 * Turns contact with the wall into a ride, and the end of the ride into a burst of speed that
 * fades. Update builds a short-lived WallRide per player, which keeps its memory between frames in
 * the EdgeSlingshot component and steers by overwriting Direction. The length of Direction is the
 * boost, since MoveSystem multiplies it by Speed. So this has to run after PlayerMovementSystem,
 * which resets Direction to the facing, and before MoveSystem; without the reset the carried boost
 * would compound.
 */
#include "online/simulation/movement/EdgeSlingshotSystem.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/movement/SpeedUtils.h"

namespace Corvel::Simulation {
namespace {

constexpr Fixed EngagedBand = 1.45_fx;
constexpr Fixed EngageBumpAngle = 7.5_fx * DegToRad;
constexpr Fixed BrakeAngle = 20 * DegToRad;
constexpr Fixed ReverseAngle = 45 * DegToRad;
constexpr Fixed LatchDeltaAngle = 10 * DegToRad;
constexpr Fixed TurnRate = 540 * DegToRad;
constexpr Fixed EscapeInwardThreshold = 0.6_fx;
constexpr Fixed WindingInputAlignmentMin = 0.5_fx;
constexpr Fixed HugSpeed = 3;
constexpr Fixed DisengageGraceSeconds = 0.15_fx;
constexpr Fixed SlingshotHoldSeconds = 0.3_fx;
constexpr Fixed ExitInertiaSeconds = 1;
constexpr Fixed DecayStartSlope = -2.3912_fx;
constexpr Fixed DecayEndSlope = -0.0833_fx;

struct RideTier {
    Fixed EndSeconds;
    /// Reached at the tier's end.
    Fixed SpeedBoost;
    Fixed SlingshotOverspeed;
};

/// By tier; the first entry is where tier 1 starts from.
constexpr std::array<RideTier, 4> Tiers{{{0, 0, 0}, {1, 0.4_fx, 0}, {2, 0.9_fx, 1.3_fx}, {3, 1.6_fx, 2}}};
constexpr int TopTier = 3;

const RideTier& TierAt(int tier) {
    return Tiers[static_cast<std::size_t>(std::clamp(tier, 0, TopTier))];
}

/// A cubic Hermite curve from 1 down to 0.
Fixed Decay(Fixed x) {
    const Fixed square = x * x;
    const Fixed cube = square * x;
    // The two slopes hold at x = 0 and x = 1. The steep start brings the value down to about 0.21
    // at x = 0.5.
    return 2 * cube - 3 * square + 1 + DecayStartSlope * (cube - 2 * square + x) + DecayEndSlope * (cube - square);
}

FixedVector2 RotateTowards(FixedVector2 from, FixedVector2 to, Fixed maxAngle) {
    const Fixed angle = SignedAngle(from, to);
    return Abs(angle) <= maxAngle ? to : from.Rotated(angle < 0 ? -maxAngle : maxAngle).Normalized();
}

/// One player's dealings with the wall during one frame.
class WallRide {
public:
    WallRide(Frame& frame, Entity player)
        : _frame(frame),
          _player(player),
          _state(frame.Get<EdgeSlingshot>(player)),
          _transform(frame.Get<Transform2D>(player)),
          _direction(frame.Get<Direction>(player).Value),
          _input(frame.Get<PlayerInput>(player).Input) {}

    void Update() {
        if (!_state.Engaged && !_frame.Has<IsAtEdge>(_player)) {
            Carry();
            return;
        }
        _normal = _frame.Arena().SmoothInwardNormal(_transform.Position);
        _tangent = _normal.TurnedLeft();
        if (!_state.Engaged) {
            TryEngage(_input.HasInput() ? _input.GetDirection() : _direction);
            return;
        }
        Ride();
        // Ride may let go in this very frame, and Carry then applies the exit boost without a
        // frame's gap.
        if (!_state.Engaged) {
            Carry();
        }
    }

private:
    void TryEngage(FixedVector2 wish) {
        const Fixed inward = Dot(wish, _normal);
        const Fixed along = Dot(wish, _tangent);
        // For a unit wish, Abs(along) is the sine of its angle to the normal. Steering 15 degrees
        // off straight into the wall gives 0.26, below Sin(BrakeAngle) = 0.34, so no ride starts.
        // An inward part above 0.6 means that the player is leaving.
        if (Abs(along) < Sin(inward < 0 ? BrakeAngle : EngageBumpAngle) || inward > EscapeInwardThreshold) {
            return;
        }
        // A steep wish says little about which way to go, so the current heading picks the side.
        const Fixed lean = Abs(along) < WindingInputAlignmentMin ? Dot(_direction, _tangent) : along;
        SetWinding(lean >= 0 ? 1 : -1);
        _state.RideRotation = _transform.Rotation;
        _state.LatchedInput = wish;
        _state.Braking = false;
        _state.Engaged = true;
        // A boost of 1 means no carry. This also cancels a pending shot, while Tier, Ready and
        // EngagedSeconds stay as they were.
        StartCarry(1, /*isSlingshot=*/false);
    }

    void SetWinding(int winding) {
        _state.Winding = winding;
        _state.RideDirection = _tangent * winding;
    }

    void Ride() {
        if (_frame.Arena().DistanceToBoundary(_transform.Position) > EngagedBand) {
            Disengage(/*withInertia=*/false);
            return;
        }
        // Only input that has turned 10 degrees or more from the latched one is judged again. A
        // held direction therefore keeps the ride going while the wall bends.
        const bool isFreshInput =
            _input.HasInput() && Dot(_state.LatchedInput, _input.GetDirection()) <= Cos(LatchDeltaAngle);
        if (isFreshInput && !StaysAfterInput(_input.GetDirection())) {
            Disengage(/*withInertia=*/true);
            return;
        }
        _state.DisengagedSeconds = 0;
        // Braking pauses the charge without losing it. RideRotation follows the player meanwhile,
        // so the ride resumes from the current facing.
        if (_state.Braking) {
            _state.RideRotation = _transform.Rotation;
            return;
        }
        FollowWall();
        Charge();
        // MoveSystem multiplies by the speed later, so dividing by it here makes the push into the
        // wall 3 units a second for fast and slow players alike: at speed 11, 3 / 11 * 11.
        const Fixed hug = HugSpeed / SpeedUtils::SustainedSpeed(_frame, _player);
        _direction = _state.RideDirection * (1 + TierBoost()) - _normal * hug;
    }

    bool StaysAfterInput(FixedVector2 wish) {
        const Fixed inward = Dot(wish, _normal);
        _state.LatchedInput = wish;
        _state.Braking = inward < 0 && Abs(Dot(wish, _tangent)) < Sin(BrakeAngle);
        // Steering within 45 degrees of the opposite way turns the ride round and keeps its
        // charge.
        if (inward < EscapeInwardThreshold && Dot(wish, _tangent * _state.Winding) < -Cos(ReverseAngle)) {
            SetWinding(_state.Winding > 0 ? -1 : 1);
        }
        return inward <= EscapeInwardThreshold;
    }

    void FollowWall() {
        const Fixed rate = _frame.Get<RotationSpeed>(_player).Value * _frame.DeltaTime();
        _state.RideDirection =
            RotateTowards(_state.RideDirection, _tangent * _state.Winding, TurnRate * _frame.DeltaTime());
        _state.RideRotation = LerpAngle(_state.RideRotation, _state.RideDirection.Angle(), rate);
        _transform.Rotation = _state.RideRotation;
    }

    void Charge() {
        _state.EngagedSeconds += _frame.DeltaTime();
        if (_state.Tier < TopTier && _state.EngagedSeconds >= TierAt(_state.Tier).EndSeconds) {
            ++_state.Tier;
            _state.Ready = true;
            _frame.Emit(EventOnSlingshotTierChanged{{_player}, _state.Tier});
        }
    }

    Fixed TierBoost() const {
        // Interpolates from the end of the previous tier: 1.5 seconds at tier 2 lies halfway
        // between 0.4 and 0.9, a boost of 0.65.
        const RideTier& from = TierAt(std::max(_state.Tier, 1) - 1);
        const RideTier& to = TierAt(_state.Tier);
        return Lerp(from.SpeedBoost, to.SpeedBoost,
                    (_state.EngagedSeconds - from.EndSeconds) / (to.EndSeconds - from.EndSeconds));
    }

    void StartCarry(Fixed boost, bool isSlingshot) {
        _state.CarryBoost = boost;
        _state.CarryElapsedSeconds = 0;
        _state.PulseCarry = isSlingshot;
        _state.FirePending = isSlingshot;
    }

    void Disengage(bool withInertia) {
        // A ready slingshot fires even when the player merely drifted off the wall. Without one,
        // drifting off leaves CarryBoost at the 1 that TryEngage set, so nothing is carried.
        if (_state.Ready) {
            StartCarry(1 + TierAt(_state.Tier).SlingshotOverspeed, /*isSlingshot=*/true);
        } else if (withInertia) {
            StartCarry(1 + TierBoost(), /*isSlingshot=*/false);
        }
        _state.Engaged = false;
        _state.Braking = false;
    }

    void DropCharge() {
        _state.EngagedSeconds = 0;
        _state.Tier = 1;
        _state.Ready = false;
    }

    void Carry() {
        _state.DisengagedSeconds = _state.EngagedSeconds > 0 ? _state.DisengagedSeconds + _frame.DeltaTime() : Fixed();
        if (_state.DisengagedSeconds >= DisengageGraceSeconds) {
            _state.DisengagedSeconds = 0;
            DropCharge();
        }
        if (_state.CarryBoost <= 1) {
            return;
        }
        _state.CarryElapsedSeconds += _frame.DeltaTime();
        // A frame late, so that a ride that only skips off the wall and back keeps its charge.
        if (_state.FirePending && _state.CarryElapsedSeconds >= 2 * _frame.DeltaTime()) {
            _state.FirePending = false;
            _frame.Emit(EventOnSlingshotFired{{_player}, _state.Tier});
            DropCharge();
        }
        // A slingshot holds its full boost for 0.3 seconds, then fades over one second. From tier
        // 3 the factor is 3 during the hold and about 1.42 half a second after it.
        const Fixed decaying = _state.CarryElapsedSeconds - (_state.PulseCarry ? SlingshotHoldSeconds : Fixed());
        if (decaying < ExitInertiaSeconds) {
            _direction *= 1 + (_state.CarryBoost - 1) * Decay(Max(decaying, 0) / ExitInertiaSeconds);
        } else {
            _state.CarryBoost = 1;
            _state.PulseCarry = false;
        }
    }

    Frame& _frame;
    Entity _player;
    EdgeSlingshot& _state;
    Transform2D& _transform;
    FixedVector2& _direction;
    Input _input;
    FixedVector2 _normal;
    FixedVector2 _tangent;
};

} // namespace

void EdgeSlingshotSystem::Update(Frame& frame) {
    if (!frame.Config().EdgeSlideEnabled) {
        return;
    }
    for (const Entity player : frame.Filter<Transform2D, RotationSpeed, Direction, PlayerInput, IsMoving>()) {
        // The component stays when the player leaves the wall, because the carry and the grace
        // time go on in the open.
        if (frame.Has<IsAtEdge>(player) && !frame.Has<EdgeSlingshot>(player)) {
            frame.Set<EdgeSlingshot>(player);
        }
        if (frame.Has<EdgeSlingshot>(player)) {
            WallRide(frame, player).Update();
        }
    }
}

} // namespace Corvel::Simulation
