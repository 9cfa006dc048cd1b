/*
 * Answers trail questions by one of two routes: through `CustomCollisionController` when it has an
 * instance, with the layer mask translated to an owner filter, and otherwise through `Physics`
 * with the mask as given. The instance is looked up again by each function, so nothing is
 * remembered between queries. `TrailRayCast` hides the choice of route for the path checks, while
 * the closest-point functions read the points or the collider of one given player.
 */
#include "gameplay/territory/geometry/TrailQueryUtils.h"

#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/PlayerBase.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/TrailLayerTranslation.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/Physics2DUtils.h"
#include "utils/geometry/FastInverseSqrUtils.h"

#include <cmath>

namespace Corvel::TrailQueryUtils {
namespace {

constexpr float LookBeyondTarget = 1.f;
constexpr float ProbeRadiusRatio = 0.25f;
constexpr float MinProbeRadius = 0.1f;
constexpr float MinSampleSpacing = 0.01f;

bool OverlapsTrail(Vector2 center, float radius, LayerMask layer) {
    if (auto* world = CustomCollisionController::GetInstance()) {
        return world->TrailOverlapsCircle(center, radius, TrailLayerTranslation::FromMask(layer));
    }
    return Physics::AnyOverlapsCircle(center, radius, layer);
}

} // namespace

// Both routes fall back to the owner's position: the first when the polyline yields no nearest
// point, the second when the collider is missing or inactive.
Vector3 GetClosestTrailPoint(const PlayerBase& trailOwner, Vector3 from) {
    const Vector3 fallback = trailOwner.Owner().Position();
    if (CustomCollisionController::GetInstance()) {
        return MathUtils::GetClosestPointOnPolyline(trailOwner.SafeTrailColliderPoints(), from, fallback);
    }
    const Handle<EdgeCollider> trail = trailOwner.GetTrailCollider();
    // An unused collider is parked far outside the arena, which is nowhere to send a bot.
    return trail && trail->IsActiveAndEnabled() ? ToVector3(trail->ClosestPoint(ToVector2(from))) : fallback;
}

Vector2 GetClosestTrailSurfacePoint(const PlayerBase& trailOwner, Vector2 from) {
    const Vector2 closest = ToVector2(GetClosestTrailPoint(trailOwner, ToVector3(from)));
    // The engine's closest point is returned as it is. The custom route measures to the polyline
    // itself, so the trail's radius has to be added below.
    if (!CustomCollisionController::GetInstance()) {
        return closest;
    }
    const float radius = trailOwner.GetTrailCollider()->EdgeRadius();
    // Besides answering for points on the trail, this keeps a zero vector from being normalised
    // below, since equal points return here even when the radius is 0.
    if (SqrDistance(from, closest) <= radius * radius) {
        return from;
    }
    // With the closest point at (0, 0), `from` at (5, 0) and a radius of 0.5, the result is about
    // (0.5, 0).
    return closest + FastInverseSqrUtils::FastNormalized(from - closest) * radius;
}

bool IsPathClearOfOwnTrail(const PlayerBase& player, Vector3 target) {
    if (FeatureManager::Configuration().IgnoreOwnTrail.IsEnabled()) {
        return true;
    }
    const Vector3 way = target - player.Owner().Position();
    // Trails only: over all layers the ray would always end at once, on the player's own head.
    const LayerMask layer =
        LayerBit(CustomCollisionController::GetInstance() ? GameLayers::AstarObstacle
                                                          : player.GetTrailCollider()->Owner().Layer());
    // A target 4 away is checked over a distance of 5, with a radius of zero, so the width of the
    // head plays no part.
    const auto hit = TrailRayCast(player.Owner().Position2D(), ToVector2(Normalized(way)),
                                  Magnitude(way) + LookBeyondTarget, 0.f, layer);
    // Only the first hit counts: if another player's trail lies in front of the player's own, the
    // path is still reported as clear of the latter.
    return !hit || hit->OwnerId != player.OwnerID();
}

bool IsLocalPlayerTrailOnPath(Vector2 origin, Vector2 forward, float distance, LayerMask trailLayer) {
    const auto hit = TrailRayCast(origin, forward, distance, 0.f, trailLayer);
    return hit && hit->OwnerId == LocalPlayerOwnerId;
}

float ProbeClearDistance(Vector2 origin, Vector2 dir, float maxDist, LayerMask trailLayer) {
    // A distance of 8 gives a probe of radius 2. A distance of 0.2 would give 0.05 and is raised
    // to 0.1.
    const float radius = std::max(maxDist * ProbeRadiusRatio, MinProbeRadius);
    if (CustomCollisionController::GetInstance()) {
        const auto hit = TrailRayCast(origin, dir, maxDist, radius, trailLayer);
        return hit ? hit->Distance : maxDist;
    }
    // Casts directly rather than through `TrailRayCast`, which drops a hit on anything that is not
    // a trail. Here such a hit must shorten the distance too.
    const auto hit = Physics::CircleCast(origin, radius, dir, maxDist, trailLayer);
    return hit ? hit->Distance : maxDist;
}

std::optional<TrailCastHit> TrailRayCast(Vector2 origin, Vector2 dir, float distance, float radius, LayerMask layer) {
    if (auto* world = CustomCollisionController::GetInstance()) {
        return world->TrailCast(origin, dir, distance, radius, TrailLayerTranslation::FromMask(layer));
    }
    const auto hit = Physics::CircleCast(origin, std::max(radius, 0.f), dir, distance, layer);
    // The layer can hold colliders that are not trails. The cast stops at the first of them, and a
    // trail behind it is not searched for.
    const auto trail = hit ? hit->Target->Owner().Get<TrailCollider>() : nullptr;
    if (!trail) {
        return std::nullopt;
    }
    return TrailCastHit{trail->OwnerID, hit->Point, hit->Distance};
}

std::optional<CollisionHit> FirstTrailInCircle(Vector2 center, float radius, LayerMask layer,
                                               const std::function<bool(int ownerId)>& counts) {
    if (auto* world = CustomCollisionController::GetInstance()) {
        const TrailOwnerFilter filter = TrailLayerTranslation::FromMask(layer);
        if (!counts) {
            return world->TrailOverlapCircleFirst(center, radius, filter);
        }
        // All hits are collected, because the first one found may belong to an owner that `counts`
        // rejects.
        std::vector<CollisionHit> hits;
        world->TrailOverlapCircle(center, radius, hits, filter);
        const auto hit = std::ranges::find_if(hits, counts, &CollisionHit::OwnerId);
        return hit == hits.end() ? std::nullopt : std::optional(*hit);
    }
    // The results sit in the shared buffer while the loop reads them, so `counts` must not run a
    // query that writes to that buffer. At most `MaxResults` colliders fit, and trails beyond
    // those are not considered.
    for (Collider* collider : Physics::OverlapCircle(center, radius, Physics2DUtils::ColliderCache, layer)) {
        const auto trail = collider->Owner().Get<TrailCollider>();
        if (trail && (!counts || counts(trail->OwnerID))) {
            return CollisionHit{.OwnerId = trail->OwnerID, .ContactPoint = collider->ClosestPoint(center)};
        }
    }
    return std::nullopt;
}

bool IsSampledPathClear(Vector2 start, Vector2 dir, float distance, float radius, LayerMask layer) {
    // Rounding up keeps the steps no longer than the radius and puts the last sample on the end of
    // the path: a distance of 5 with a radius of 2 gives 3 samples, at about 1.67, 3.33 and 5. The
    // minimum spacing prevents division by a zero radius. A distance of 0 gives no samples, so the
    // path counts as clear.
    const float sampleCount = std::ceil(distance / std::max(radius, MinSampleSpacing));
    for (float sample = 1.f; sample <= sampleCount; ++sample) {
        if (OverlapsTrail(start + dir * (sample * distance / sampleCount), radius, layer)) {
            return false;
        }
    }
    return true;
}

} // namespace Corvel::TrailQueryUtils
