/*
 * Takes players through a frame: fills their input, turns them, marks those near the wall,
 * advances them, pushes overlapping ones apart and clamps them into the arena. The systems hand
 * results on through components, from input to Rotation to Direction to Position. Direction must
 * therefore be renewed before MoveSystem reads it, and the clamp has the last word on Position
 * only when it runs after the moves and pushes.
 */
#include "online/simulation/movement/MovementSystems.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/movement/SpeedUtils.h"

namespace Corvel::Simulation {
namespace {

constexpr Fixed EdgeThreshold = 0.5_fx;
constexpr Fixed PlayerRadius = 0.75_fx;
constexpr Fixed RequiredDistance = 2 * PlayerRadius;
constexpr int ResolvePasses = 2;

Fixed TurnTowards(const Frame& frame, Fixed rotation, Fixed target, Fixed rotationSpeed) {
    const Fixed rate = rotationSpeed * frame.DeltaTime();
    if (!frame.Config().ConstantRotationSpeedEnabled) {
        return LerpAngle(rotation, target, rate);
    }
    const Fixed limit = rate * frame.Config().ConstantRotationSpeedMultiplier;
    // Takes the short way round, by at most the limit. From 350 to 10 degrees the difference wraps
    // to 20; with a limit of 15 the sum is 365, stored as 5.
    return Repeat(rotation + Clamp(WrapAngle(target - rotation), -limit, limit), TwoPi);
}

void PushApart(Transform2D& a, Transform2D& b) {
    const Fixed distanceSquared = DistanceSquared(a.Position, b.Position);
    if (distanceSquared >= Square(RequiredDistance)) {
        return;
    }
    // Players on the same spot have no line between them, so their facings choose one, and Right
    // serves when those cancel out. The choice is fixed because all machines must agree on it.
    const FixedVector2 away = distanceSquared > 0 ? b.Position - a.Position : a.Forward() + b.Forward();
    const FixedVector2 normal = away.SqrMagnitude() > 0 ? away.Normalized() : FixedVector2::Right();
    // Each takes half the overlap: at distance 1.1 both move 0.2.
    const FixedVector2 push = normal * ((RequiredDistance - Sqrt(distanceSquared)) / 2);
    a.Position -= push;
    b.Position += push;
}

/// What the player's template gives, for a configuration that names no speed.
Fixed TemplateSpeed(Frame& frame, Entity player) {
    // The template is a function, not data, so reading its speed takes a throwaway entity.
    const Entity sample = frame.Prototypes().For(frame.Has<Bot>(player), frame.Config().GameMode)(frame);
    const Fixed speed = frame.GetOrDefault<Speed>(sample).Value;
    frame.Destroy(sample);
    return speed;
}

Fixed StartingSpeed(Frame& frame, Entity player) {
    const Fixed configured = frame.Config().PlayerMoveSpeed;
    return SpeedUtils::IsSet(configured) ? configured : TemplateSpeed(frame, player);
}

} // namespace

void PlayerInputFillSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<PlayerInput>()) {
        // A bot's input wins over a player link. A player with neither keeps the input it had.
        if (const auto* bot = frame.TryGet<Bot>(player)) {
            frame.Get<PlayerInput>(player).Input = bot->Input;
        } else if (const auto* link = frame.TryGet<PlayerLink>(player)) {
            frame.Get<PlayerInput>(player).Input = {frame.CurrentInput().CodeOf(link->PlayerRef)};
        }
    }
}

void PlayerMovementSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<IsMoving, Transform2D, PlayerInput, Direction, RotationSpeed>()) {
        auto& transform = frame.Get<Transform2D>(player);
        if (const Input input = frame.Get<PlayerInput>(player).Input; input.HasInput()) {
            transform.Rotation =
                TurnTowards(frame, transform.Rotation, input.AngleRad(), frame.Get<RotationSpeed>(player).Value);
        }
        // Renewed even without input, which also strips any boost that the last frame put into its
        // length.
        frame.Get<Direction>(player).Value = transform.Forward();
    }
}

void IsAtEdgeSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<Transform2D, IsMoving>()) {
        if (frame.Arena().IsNearWall(frame.Get<Transform2D>(player).Position, EdgeThreshold)) {
            frame.Set<IsAtEdge>(player);
        } else {
            frame.Remove<IsAtEdge>(player);
        }
    }
}

void MoveSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<Transform2D, Speed, Direction, IsMoving>()) {
        const FixedVector2 velocity = frame.Get<Direction>(player).Value * frame.Get<Speed>(player).Value;
        frame.Get<Transform2D>(player).Position += velocity * frame.DeltaTime();
    }
}

void PlayerCollisionResolveSystem::Update(Frame& frame) {
    _bodies.clear();
    for (const Entity player : frame.Filter<Transform2D, ActiveState, PlayerLink>()) {
        _bodies.push_back(&frame.Get<Transform2D>(player));
    }
    // Separating one pair can press one of them into a third player, so the pairs get a second
    // pass.
    for (int pass = 0; pass < ResolvePasses; ++pass) {
        for (std::size_t first = 0; first < _bodies.size(); ++first) {
            for (std::size_t second = first + 1; second < _bodies.size(); ++second) {
                PushApart(*_bodies[first], *_bodies[second]);
            }
        }
    }
}

void PlayerCircularArenaSystem::Update(Frame& frame) {
    const ArenaConfig& arena = frame.Arena();
    // The filter does not ask for IsMoving, so players who stand still but were pushed are clamped
    // too.
    for (const Entity player : frame.Filter<Transform2D, PlayerInput>()) {
        FixedVector2& position = frame.Get<Transform2D>(player).Position;
        position = arena.ClampInside(position, arena.Margin);
    }
}

void SpeedIncreaseOnKillSystem::OnPlayerDeath(Frame& frame, Entity player, Entity killer) {
    if (killer != player && frame.Has<Speed>(killer) && frame.Has<SpeedIncreaseOnKill>(killer)) {
        // Taking the larger value keeps a kill from slowing the killer when the configured maximum
        // lies below the starting speed. It is worked out before the reference to Speed is taken,
        // as StartingSpeed may create and destroy an entity.
        const Fixed limit = Max(frame.Config().MaxPlayerSpeed, StartingSpeed(frame, killer));
        Fixed& speed = frame.Get<Speed>(killer).Value;
        speed = Min(speed + frame.Get<SpeedIncreaseOnKill>(killer).Value, limit);
    }
    if (frame.Has<Speed>(player)) {
        frame.Set(player, Speed{StartingSpeed(frame, player)});
    }
}

} // namespace Corvel::Simulation
