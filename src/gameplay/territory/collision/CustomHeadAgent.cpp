/*
 * Links one player to a head and a trail in the collision world. Before each tick it sends new
 * trail segments, takes the body over from the engine, and registers the head with its current
 * radii and position. After the world has moved the head, the pose comes back and is applied to
 * the player. The last applied pose is remembered, to tell moves made by other code from the
 * agent's own.
 */
#include "gameplay/territory/collision/CustomHeadAgent.h"

#include "core/logging/VandorLogger.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "gameplay/territory/collision/CustomCollisionController.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// A squared distance that stands for 0.01. A shift of 0.005 is ignored, while one of 0.02 counts
// as a teleport.
constexpr float TeleportDetectionEpsilonSqr = 1e-4f;

// Takes the larger axis, and absolute values because a mirrored node has a negative scale. A
// radius of 0.5 under a scale of (-2, 1) gives 1.
float WorldRadius(const Handle<CircleCollider>& collider) {
    if (!collider) {
        return CollisionWorld::DefaultHeadRadius;
    }
    const Vector3 scale = glm::abs(collider->Owner().WorldScale());
    return collider->Radius() * std::max(scale.x, scale.y);
}

} // namespace

CustomHeadAgent::CustomHeadAgent(CustomCollisionController& controller, Player& player, PhysicsBody& body,
                                 Handle<CircleCollider> wallCollider, Handle<CircleCollider> killCollider)
    : _controller(controller),
      _player(player),
      _body(body),
      _wallCollider(std::move(wallCollider)),
      _killCollider(std::move(killCollider)),
      _contactCollider(player.Owner().Get<CircleCollider>()),
      _ownerId(player.OwnerID()) {}

// Null after disposal, so late calls from the player have no effect on a successor's head.
CollisionWorld* CustomHeadAgent::World() const {
    return _controller && !_disposed ? _controller->World() : nullptr;
}

bool CustomHeadAgent::OwnsMovement() const {
    return !_disposed && _registered && _body && _body->Type == BodyType::Kinematic;
}

void CustomHeadAgent::SetDesiredVelocity(Vector2 velocity) {
    if (CollisionWorld* world = World()) {
        world->SetHeadVelocity(_ownerId, velocity);
    }
}

void CustomHeadAgent::SetHidden(bool hidden) {
    _hidden = hidden;
    // Hiding takes effect at once, but a shown head comes back only at the next SyncBeforeTick.
    if (hidden) {
        EnsureUnregistered();
    }
}

void CustomHeadAgent::Dispose() {
    // Fetched before _disposed is set, since World() answers null from then on.
    CollisionWorld* world = World();
    if (std::exchange(_disposed, true) || !_controller) {
        return;
    }
    // Head and trail are stored by owner id, so tearing them down here would strip the agent that
    // has taken over the id.
    if (_controller->HasDifferentAgent(_ownerId, *this)) {
        VandorLogger::LogError(
            fmt::format(
                "Dispose({}): a different live agent owns this id — skipping head/trail teardown to protect it.",
                _ownerId),
            LogCategory::CollisionSystem);
        return;
    }
    if (world) {
        world->RemoveHead(_ownerId);
    }
    _controller->ResetTrail(_ownerId);
    // Comes last, as it may release the last reference to this agent.
    _controller->RemoveAgent(_ownerId, *this);
}

void CustomHeadAgent::Reset() {
    _registered = false;
    _lastFedTrailIndex = -1;
    _lastAppliedPose.reset();
}

void CustomHeadAgent::SyncBeforeTick() {
    if (!World()) {
        return;
    }
    if (!_player) {
        Dispose();
        return;
    }
    // The trail is fed even for a dead or hidden player, whose head is not in the world.
    SyncTrail();
    if (_player->IsDead()) {
        // Death ends the hiding, so the head registers again once the player is alive.
        _hidden = false;
        EnsureUnregistered();
    } else if (!_hidden) {
        ApplyBodyOwnership();
        EnsureRegisteredAndRadii();
        DetectExternalTeleport();
    }
}

void CustomHeadAgent::SyncTrail() {
    const PointSpan points = _player->SafeTrailColliderPoints();
    const auto count = static_cast<int>(points.size());
    // Between two steps a trail can end and a new one grow as long, which only its start gives away.
    const bool isNewTrail = _lastFedTrailIndex >= 0 && (_lastFedTrailIndex >= count || points.front() != _trailStart);
    if (isNewTrail) {
        _controller->ResetTrail(_ownerId);
        _lastFedTrailIndex = -1;
    }
    // Only segments that end in a new point are sent. If point 4 was the last one fed and there
    // are now 7 points, these are 4-5 and 5-6. A first feed starts at 1, as a segment needs two
    // points.
    for (int i = std::max(1, _lastFedTrailIndex + 1); i < count; ++i) {
        World()->AppendSegment(_ownerId, points[i - 1], points[i]);
    }
    _lastFedTrailIndex = count - 1;
    _trailStart = points.empty() ? Vector2{} : points.front();
}

void CustomHeadAgent::ApplyBodyOwnership() {
    if (_body->Type != BodyType::Kinematic) {
        _body->Type = BodyType::Kinematic;
        _body->Velocity = {};
    }
    for (CircleCollider* collider : {_wallCollider.Get(), _killCollider.Get()}) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
}

void CustomHeadAgent::EnsureRegisteredAndRadii() {
    // In the air a head meets nothing but the border and tails.
    const bool isJumping = _player->IsJumping();
    const float contactRadius = isJumping ? 0.f : WorldRadius(_contactCollider);
    const float killRadius = isJumping ? 0.f : WorldRadius(_killCollider);

    CollisionWorld& world = *World();
    if (!std::exchange(_registered, true)) {
        world.RegisterHead(_ownerId, contactRadius);
    }
    // Sent in every step, because jumps and changes of scale alter the radii.
    world.SetHeadRadii(_ownerId, killRadius, contactRadius, WorldRadius(_wallCollider));
    world.SetHeadIgnoreShieldShells(_ownerId, _player->PassesThroughOpponentShields());
}

void CustomHeadAgent::DetectExternalTeleport() {
    const Vector2 position = _player->Position2D();
    // Without a remembered pose the head has just been registered and is given its starting
    // position here.
    if (!_lastAppliedPose || SqrDistance(position, *_lastAppliedPose) > TeleportDetectionEpsilonSqr) {
        World()->TeleportHead(_ownerId, position);
        _lastAppliedPose = position;
    }
}

void CustomHeadAgent::EnsureUnregistered() {
    _lastAppliedPose.reset();
    if (std::exchange(_registered, false) && World()) {
        World()->RemoveHead(_ownerId);
    }
}

void CustomHeadAgent::ApplyPose(const HeadPose& pose) {
    if (!OwnsMovement()) {
        return;
    }
    // A move of 0.1 in a step of 0.02 gives a speed of 5. A teleport has already updated the
    // remembered pose, so its jump does not count as speed.
    Velocity = _lastAppliedPose ? (pose.Position - *_lastAppliedPose) / Time::FixedStep() : Vector2{};
    _player->ApplySimulatedHeadPose(pose.Position, pose.AtBorder);
    _lastAppliedPose = pose.Position;
}

void CustomHeadAgent::OnTrailEnter(const TrailEnterHit& hit) {
    if (!_disposed && _player && !_player->IsJumping()) {
        _player->NotifyTrailContact(hit.TrailOwner);
    }
}

} // namespace Corvel
