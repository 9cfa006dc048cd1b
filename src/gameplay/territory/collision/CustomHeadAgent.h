#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <optional>

namespace Corvel {

class CircleCollider;
class CollisionWorld;
class CustomCollisionController;
class PhysicsBody;
class Player;
struct HeadPose;
struct TrailEnterHit;

/// Mirrors one player's head and trail into the collision world, and moves the player as the world says.
class CustomHeadAgent final : public Object {
public:
    /// Either collider may be missing.
    CustomHeadAgent(CustomCollisionController& controller, Player& player, PhysicsBody& body,
                    Handle<CircleCollider> wallCollider, Handle<CircleCollider> killCollider);

    /// How the head really moved in the last step.
    Vector2 Velocity{};

    const Handle<Player>& GetPlayer() const { return _player; }
    bool OwnsMovement() const;
    void SetDesiredVelocity(Vector2 velocity);
    /// A hidden head is out of the world.
    void SetHidden(bool hidden);
    void Dispose();

    // For the service.
    void SyncBeforeTick();
    /// The world was emptied.
    void Reset();
    void OnTrailEnter(const TrailEnterHit& hit);
    void ApplyPose(const HeadPose& pose);

private:
    /// Null once it is disposed, and while the service has none.
    CollisionWorld* World() const;
    void SyncTrail();
    void ApplyBodyOwnership();
    void EnsureRegisteredAndRadii();
    void DetectExternalTeleport();
    void EnsureUnregistered();

    Handle<CustomCollisionController> _controller;
    Handle<Player> _player;
    Handle<PhysicsBody> _body;
    Handle<CircleCollider> _wallCollider;
    Handle<CircleCollider> _killCollider;
    Handle<CircleCollider> _contactCollider;
    int _ownerId;

    int _lastFedTrailIndex = -1;
    Vector2 _trailStart{};
    std::optional<Vector2> _lastAppliedPose;
    bool _registered = false;
    bool _hidden = false;
    bool _disposed = false;
};

} // namespace Corvel
