/*
 * Turns shapes and circles into drawing or cutting calls on a player. The circle functions check
 * their input, build an outline and pass it on. The CutZone overload with an origin works
 * differently: it finds the zones near that origin through physics and cuts each one itself, on
 * behalf of the owner's zone.
 */
#include "gameplay/territory/zones/ZoneUtilities.h"

#include "core/logging/VandorLogger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/LayersProvider.h"
#include "gameplay/territory/geometry/Physics2DUtils.h"
#include "gameplay/territory/zones/Zone.h"
#include "utils/geometry/VectorExtends.h"

#include <algorithm>

namespace Corvel::ZoneUtilities {

namespace {

/// The distance to the nearest point that is not the origin itself.
float InnerRadius(Vector2 origin, PointSpan points) {
    // Zero stands for "none found yet", which works because points on the origin are skipped.
    // Distances of 0, 3 and 5 give squares 0, 9 and 25 and a result of 3; if every point lies on
    // the origin, or there are none, the result is 0.
    float nearestSqr = 0.f;
    for (const Vector2 point : points) {
        const float distanceSqr = SqrDistance(origin, point);
        if (distanceSqr > 0.f && (nearestSqr == 0.f || distanceSqr < nearestSqr)) {
            nearestSqr = distanceSqr;
        }
    }
    return std::sqrt(nearestSqr);
}

} // namespace

void DrawGivenShape(Player& player, PointSpan points, bool updatePercent, bool killPlayersInsideCreatedZone) {
    player.DrawGivenShape(
        points, {.ShowFlyingText = updatePercent, .KillPlayersInsideCreatedZone = killPlayersInsideCreatedZone});
}

bool CreateCircleZone(const Handle<Player>& player, Vector2 position, float radius, bool updatePercent,
                      bool killPlayersInsideCreatedZone) {
    if (!player || radius == 0.f) {
        return false;
    }
    DrawGivenShape(*player, VectorExtends::GetCirclePoints(position, radius), updatePercent,
                   killPlayersInsideCreatedZone);
    return true;
}

bool CreateCircleZone(const Handle<Player>& player, const Handle<Node>& position, float radius, bool updatePercent,
                      bool killPlayersInsideCreatedZone) {
    // The && stops at an empty handle, so the node is not read without one.
    return position &&
           CreateCircleZone(player, position->Position2D(), radius, updatePercent, killPlayersInsideCreatedZone);
}

bool CutCircleZone(const Handle<Player>& player, const Handle<Node>& circleCenter, float radius) {
    if (!player || !circleCenter || radius == 0.f) {
        VandorLogger::LogError("Invalid parameters for CutCircleZone");
        return false;
    }
    CutZone(*player, VectorExtends::GetCirclePoints(circleCenter->Position2D(), radius));
    return true;
}

void CutZone(Player& player, PointSpan points) {
    player.CutZones(points);
}

void CutZone(Vector2 origin, PointSpan points, const Handle<PlayerBase>& owner, std::span<const int> excludePlayerIds) {
    // An owner that is not a Player gives an empty handle, and nothing is cut.
    const Handle<Player> cutter = owner.As<Player>();
    if (!cutter) {
        return;
    }
    // Gathered first, as a death may make queries of its own into the shared buffer.
    std::vector<Handle<Zone>> zones;
    // The circle reaches just to the shape's nearest point, so a zone touched only by the shape's
    // outer parts is not gathered.
    for (const Collider* collider : Physics::OverlapCircle(origin, InnerRadius(origin, points),
                                                           Physics2DUtils::ColliderCache, LayersProvider::ZoneMask)) {
        zones.push_back(collider->Owner().Get<Zone>());
    }
    for (const Handle<Zone>& zone : zones) {
        // The handle is tested here, not while gathering, because an earlier cut in this loop may
        // have ended a later zone; a collider without a Zone is passed over as well. The cutter's
        // own zone and the excluded owners are left whole.
        if (zone && zone->OwnerID() != cutter->OwnerID() &&
            std::ranges::find(excludePlayerIds, zone->OwnerID()) == excludePlayerIds.end()) {
            zone->TryCutIfIntersectZoneExists(cutter->PlayerZone(), points, /*isCustomZone=*/true);
        }
    }
}

} // namespace Corvel::ZoneUtilities
