/*
 * Grows a player's open trail in two copies, the line drawn by `PlayerTrailView` and the points
 * for the collider. `Extend` takes each step of the head and adds to a copy once the head is far
 * enough from that copy's last point, while `Redraw` rebuilds both from a list. Only the first
 * `_safePointCount` collider points are exposed through `SafePoints`. `SetupCollider` moves the
 * collider's node away from the player's, so its pose and lifetime are handled here by hand.
 */
#include "gameplay/match/player/parts/OpenTrail.h"

#include "core/logging/VandorLogger.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

namespace Corvel {
namespace {

// Squared distances.
constexpr float TrailThreshold = 0.25f;
// That is 1.25 units, against 0.5 for the drawn line, so the collider is the coarser of the two.
constexpr float TrailColliderThreshold = 1.5625f;
// A step of more than 1.5 units counts as a jump.
constexpr float TrailSeedThreshold = 2.25f;

constexpr float TrailWorldPositionZ = 0.7f;
// With the newest point held back, three leave two, the fewest that make an edge.
constexpr std::size_t MinColliderPoints = 3;
// An emptied collider gets this point twice, which leaves an edge of no length far out.
constexpr Vector2 DummyColliderPoint{-10000.f, -10000.f};
constexpr Vector3 AStarBoundsSize{0.5f, 0.5f, 0.5f};

Vector3 OnTrailPlane(Vector2 point) {
    return ToVector3(point, TrailWorldPositionZ);
}

Bounds PathGraphBoxAt(Vector2 point) {
    return Bounds::FromCenter(ToVector3(point), AStarBoundsSize);
}

bool UsesEngineColliders() {
    return !CustomCollisionController::GetInstance();
}

bool DoTrailsBlockPaths() {
    return !FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled();
}

} // namespace

OpenTrail& OpenTrail::Build(Player& player) {
    // Starts inactive. `UpdateCollider` switches the node on once there are enough points.
    Node& node = player.Owner().CreateChild("TrailCollider", /*active=*/false);
    node.SetTag(GameTags::TrailCollider);
    node.Add<PhysicsBody>().Type = BodyType::Kinematic;
    node.Add<TrailCollider>();

    auto& trail = player.Owner().Add<OpenTrail>();
    trail._player = player;
    trail._collider = node.Add<EdgeCollider>();
    trail._collider->SetTrigger(true);
    trail._collider->SetEdgeRadius(CollisionWorld::DefaultTrailEdgeRadius);
    return trail;
}

bool OpenTrail::IsActive() const {
    // Reads the marker's own flag, which is separate from whether the node is active.
    return _collider && _collider->Owner().Get<TrailCollider>()->IsActive;
}

void OpenTrail::SetupCollider() {
    const Handle<TrailCollider> marker = _collider ? _collider->Owner().Get<TrailCollider>() : nullptr;
    if (!marker || !_collider->Owner().Get<PhysicsBody>()) {
        VandorLogger::LogError("Player prefab is missing prewired trail collider components.", LogCategory::Player);
        return;
    }
    const int ownerId = _player->OwnerID();
    Node& node = _collider->Owner();
    marker->Init();
    marker->OwnerID = ownerId;
    node.SetName(fmt::format("TrailCollider_{}", ownerId));
    node.SetLayer(ownerId == Player::LocalOwnerId ? GameLayers::PlayerTrail : GameLayers::AstarObstacle);
    PlaceColliderUnder(
        ServiceController::Get<GameplayContainerController>()->GetContainer(ContainerEnum::Player, ownerId));
    // Leaves the new owner with no points from an earlier trail.
    Clear();
}

void OpenTrail::ReturnColliderToShell() {
    if (_collider) {
        ResetCollider();
        PlaceColliderUnder(Owner());
    }
}

void OpenTrail::Extend(Vector2 head, Vector2 previous) {
    // No collider points means that no trail has begun.
    if (_colliderPoints.empty()) {
        // After a teleport the last position is no place to start from.
        const bool jumped = SqrDistance(head, previous) > TrailSeedThreshold;
        // A step of 1 unit starts the trail at `previous`. A step of 2 gives 4, over 2.25, so it
        // starts one trail thickness behind the head instead.
        Begin(jumped ? head - ToVector2(Owner().Up()) * _player->TrailThickness() : previous, head);
        AddColliderPoint(head);
        BlockPathsAt(head);
        return;
    }
    const Handle<PlayerTrailView> view = _player->GetPlayerTrailView();
    // Measured from the last appended point, not the last step, so short steps add up. At 0.4
    // units (0.16) the line's end just follows the head, and at 0.6 (0.36) a new point is added.
    if (SqrDistance(head, _lastDrawnPoint) > TrailThreshold) {
        view->AppendPoint(OnTrailPlane(head));
        _lastDrawnPoint = head;
    } else {
        view->UpdateLeadingPoint(OnTrailPlane(head));
    }
    if (SqrDistance(head, _lastColliderPoint) > TrailColliderThreshold) {
        AddColliderPoint(head);
        UpdateCollider();
        BlockPathsAt(head);
    }
}

void OpenTrail::Redraw(PointSpan points) {
    // `points` must not be a view of this trail's own `SafePoints`, because this empties the
    // vector behind them.
    Clear();
    if (points.empty()) {
        return;
    }
    // `Begin` uses up the first two points, and the loop below appends from the third on. A single
    // point serves as both tail and head.
    const std::size_t seeded = std::min<std::size_t>(points.size(), 2);
    Begin(points.front(), points[seeded - 1]);
    for (const Vector2 point : points.subspan(seeded)) {
        _player->GetPlayerTrailView()->AppendPoint(OnTrailPlane(point));
    }
    for (const Vector2 point : points) {
        AddColliderPoint(point);
    }
    UpdateCollider();
    // `Begin` left this at the second point, and the appends do not move it.
    _lastDrawnPoint = points.back();
}

void OpenTrail::Clear() {
    if (const Handle<PlayerTrailView> view = _player->GetPlayerTrailView()) {
        view->ClearTrail();
    }
    if (_collider) {
        // Must come before the reset, which erases the safe points and the active state that
        // `UnblockPaths` reads.
        UnblockPaths();
        ResetCollider();
    }
}

void OpenTrail::OnRelease() {
    if (_collider) {
        // After `SetupCollider` the node is no longer a child of the player, so it would not go
        // away with it.
        Destroy(_collider->Owner());
    }
}

void OpenTrail::Begin(Vector2 tail, Vector2 head) {
    _player->GetPlayerTrailView()->InitTrail(OnTrailPlane(tail), OnTrailPlane(head));
    _lastDrawnPoint = head;
}

void OpenTrail::AddColliderPoint(Vector2 point) {
    _colliderPoints.push_back(point);
    _lastColliderPoint = point;
    // Listeners hear of each point as it is added, including the newest, which may not be safe
    // yet.
    _player->TrailColliderPointAdded.Raise(OnTrailPlane(point));
}

void OpenTrail::UpdateCollider() {
    // Until there are three points the safe count stays 0 and the collider stays off.
    if (_colliderPoints.size() < MinColliderPoints) {
        return;
    }
    // The newest point lies under the head, and would kill its owner at once.
    const bool isHarmless = FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled();
    // Five points give four safe ones, or all five when the feature is on.
    _safePointCount = _colliderPoints.size() - (isHarmless ? 0 : 1);
    if (UsesEngineColliders()) {
        _collider->SetPoints(SafePoints());
        _collider->Owner().SetActive(true);
    }
}

void OpenTrail::ResetCollider() {
    _colliderPoints.clear();
    _safePointCount = 0;
    _collider->SetEnabled(true);
    _collider->SetPoints(std::array{DummyColliderPoint, DummyColliderPoint});
    _collider->Owner().SetActive(false);
}

void OpenTrail::PlaceColliderUnder(Node& parent) {
    Node& node = _collider->Owner();
    // With the world pose dropped and the local one cleared, the collider's points are read in the
    // parent's space.
    node.SetParent(parent, /*keepWorldPose=*/false);
    node.SetLocalPosition({});
    node.SetLocalRotation({});
    node.SetLocalScale(1.f);
}

void OpenTrail::BlockPathsAt(Vector2 point) const {
    // Only a bot's trail updates the path graph as it grows.
    if (!_player->IsAI() || !DoTrailsBlockPaths()) {
        return;
    }
    const Bounds box = PathGraphBoxAt(point);
    // A refused box is not tried again from here.
    if (PathfindingActivity::TryAllowGraphMutation(box) && Pathfinder::Active()) {
        Pathfinder::Active()->UpdateGraph(box);
    }
}

void OpenTrail::UnblockPaths() const {
    if (!_collider->Owner().ActiveSelf() || !DoTrailsBlockPaths() || !_zoneManager.TryGet()) {
        return;
    }
    for (const Vector2 point : SafePoints()) {
        // Uses the same box as `BlockPathsAt`, but queues it with the zone manager instead of
        // updating the graph directly.
        _zoneManager->AddAstarRecalculation(PathGraphBoxAt(point));
    }
}

} // namespace Corvel
