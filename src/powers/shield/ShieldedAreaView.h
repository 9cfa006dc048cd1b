#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class CircleCollider;
class CustomCircleTrigger;
class EdgeCollider;
class IPlayer;
class MeshRenderer;
class PlayerVfxInstanceView;
class SpriteRenderer;

/// A shield standing on the ground: a dome, and a rim that keeps every player but its owner out. It protects only
/// once it has opened, and stops at once when it closes.
class ShieldedAreaView : public Component {
public:
    static constexpr float OpenSeconds = 0.25f;
    static constexpr float CloseSeconds = 0.1f;
    /// Of its height to its width.
    static constexpr float DomeHeightRatio = 0.45f;
    static constexpr float RimThickness = 0.35f;
    static constexpr float DomeAlpha = 0.3f;
    static constexpr float GroundAlpha = 0.22f;

    /// A dome of the owner's colours with its rim.
    static Ref<ShieldedAreaView> Build(Node& parent);

    /// The owner's id, kept after the owner has gone.
    int LastOwnerId = 0;

    void Setup(Handle<IPlayer> owner, float radius, Handle<CircleCollider> ownerCollider);
    void Activate(bool isActive);
    void SetPosition(Vector3 origin);
    /// Strictly inside, and only while it stands.
    bool IsPointInside(Vector3 point) const;
    void SetColliderEnabled(bool enabled);
    void RemoveObstacle();
    void DisableVfx();
    void DisablePlayerCollision(Handle<CircleCollider> ownerCollider);

    bool IsActive() const { return _isActive; }
    float Radius() const { return _targetRadius; }
    std::vector<Vector2> EdgePoints() const;
    Vector2 Center() const;

protected:
    void OnDestroy() override;

    Handle<EdgeCollider> _collider;
    Handle<CustomCircleTrigger> _customTrigger;
    Handle<Node> _graphic;
    Handle<PlayerVfxInstanceView> _instanceView;
    Handle<MeshRenderer> _dome;
    Handle<MeshRenderer> _rim;
    Handle<SpriteRenderer> _ground;

private:
    void OnOpened();
    int ObstacleHandle() const;

    Handle<IPlayer> _owner;
    float _targetRadius = 0.f;
    bool _isActive = false;
    std::vector<Vector2> _circlePointsBuffer;
    Tween _domeTween;
};

} // namespace Corvel
