#pragma once

#include "engine/scene/Node.h"
#include "gameplay/territory/collision/CollisionTypes.h"

#include <functional>
#include <optional>

namespace Corvel {
class PlayerBase;
}

/// What bots ask about trails. The custom collision world answers while it runs, and the engine's colliders otherwise.
namespace Corvel::TrailQueryUtils {

/// The owner's own position while it has no trail.
Vector3 GetClosestTrailPoint(const PlayerBase& trailOwner, Vector3 from);
/// On the trail's edge, or `from` itself when that is on the trail.
Vector2 GetClosestTrailSurfacePoint(const PlayerBase& trailOwner, Vector2 from);

/// Looks a unit beyond the target.
bool IsPathClearOfOwnTrail(const PlayerBase& player, Vector3 target);
/// Whether the first trail ahead is the local player's.
bool IsLocalPlayerTrailOnPath(Vector2 origin, Vector2 forward, float distance, LayerMask trailLayer);
/// How far a probe, a quarter as wide in radius as `maxDist`, gets before it touches something.
float ProbeClearDistance(Vector2 origin, Vector2 dir, float maxDist, LayerMask trailLayer);
/// None also when the first thing in the way is not a trail.
std::optional<TrailCastHit> TrailRayCast(Vector2 origin, Vector2 dir, float distance, float radius, LayerMask layer);
/// A trail that touches the circle, with its point that is nearest to the centre. `counts` picks among the owners.
std::optional<CollisionHit> FirstTrailInCircle(Vector2 center, float radius, LayerMask layer,
                                               const std::function<bool(int ownerId)>& counts = {});

/// Tests circles a radius apart along the path, all but the one at its start.
bool IsSampledPathClear(Vector2 start, Vector2 dir, float distance, float radius, LayerMask layer);

} // namespace Corvel::TrailQueryUtils
