#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Component.h"

namespace Corvel {

class EdgeCollider;
class Player;
class ZoneManager;

/// Keeps the drawn trail and the trail's collider in step with a player's head, each at its own spacing.
class OpenTrail final : public Component {
public:
    /// Adds one to the player's node, with its collider on a child.
    static OpenTrail& Build(Player& player);

    const Handle<EdgeCollider>& GetCollider() const { return _collider; }
    /// The collider's points, less the newest while a player's own trail can kill it.
    PointSpan SafePoints() const { return PointSpan(_colliderPoints).first(_safePointCount); }
    /// Whether running into it counts for its owner.
    bool IsActive() const;

    /// Gives the collider the player's id, and moves it out from under the player, to stay put in the world.
    void SetupCollider();
    void ReturnColliderToShell();
    /// A new trail starts at `previous`.
    void Extend(Vector2 head, Vector2 previous);
    /// Starts afresh along these points.
    void Redraw(PointSpan points);
    void Clear();

private:
    void OnRelease() override;

    void Begin(Vector2 tail, Vector2 head);
    void AddColliderPoint(Vector2 point);
    void UpdateCollider();
    void ResetCollider();
    void PlaceColliderUnder(Node& parent);
    void BlockPathsAt(Vector2 point) const;
    void UnblockPaths() const;

    // What each step of the head reads, on the line after the component's: the newest collider point is kept beside
    // the points, so that a step need not reach the far end of them.
    Vector2 _lastDrawnPoint{};
    Vector2 _lastColliderPoint{};
    std::vector<Vector2> _colliderPoints;
    Handle<Player> _player;
    Handle<EdgeCollider> _collider;
    std::size_t _safePointCount = 0;
    CachedService<ZoneManager> _zoneManager;
};

} // namespace Corvel
