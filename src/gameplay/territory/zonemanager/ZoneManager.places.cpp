/*
 * Finds out whether a circle of ground is free for a new zone, and clears ground where one must
 * go. The questions combine three sources: colliders that physics finds in the circle, trails held
 * by the collision controller, and the loops that players would close by heading straight home.
 * The clearing calls collect player handles from the same sources and then end those players.
 * GetAvailablePosition does both, so a successful answer can already have cost players their
 * lives. Physics results land in one shared cache, so each is used up or copied before the next
 * overlap query.
 */
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include "engine/math/Polygon.h"
#include "engine/math/Segment.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/geometry/Physics2DUtils.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"

#include <algorithm>

namespace Corvel {

namespace {

// A factor on the radius, not a distance: a radius of 4 is searched out to 6.
constexpr float ForcedSpawnClearance = 1.5f;

bool HasTag(const Collider& collider, std::initializer_list<std::string_view> tags) {
    return std::ranges::find(tags, collider.Owner().Tag()) != tags.end();
}

/// Valid until the next query.
std::span<Collider*> Overlapping(Vector2 center, float radius, LayerMask mask = AllLayers) {
    return Physics::OverlapCircle(center, radius, Physics2DUtils::ColliderCache, mask);
}

/// Those whose heads or zones the circle touches.
std::vector<Handle<Player>> PlayersInCircle(Vector2 center, float radius) {
    // Handles are copied out, so the list outlives the shared cache. A player whose head and zone
    // are both in the circle appears twice, and an entry may be null, so callers test each one.
    std::vector<Handle<Player>> players;
    for (const Collider* collider : Overlapping(center, radius)) {
        if (const auto zone = collider->Owner().Get<Zone>()) {
            players.push_back(zone->OwnerPlayer());
        } else if (HasTag(*collider, {GameTags::Player})) {
            players.push_back(collider->Owner().Get<Player>());
        }
    }
    return players;
}

/// The ground that the player would take if it went home now: its trail, closed from its head back to where it left.
/// The way home is the player's own, so a zone of `clearance` that the straight way would cross is caught as well.
bool WouldCloseAround(const Player& player, Vector2 point, std::vector<Vector2>& loop, float clearance = 0.f) {
    const std::vector<Vector2>& trail = player.Points();
    // Two trail points and the head make a triangle, the smallest loop that can hold a point.
    if (player.IsDead() || trail.size() < 2) {
        return false;
    }
    // The caller owns the buffer, so a walk over many players reuses its memory.
    loop.assign(trail.begin(), trail.end());
    loop.push_back(player.Position2D());
    // The back of the loop is the head and its front is where the trail began, so the segment
    // between them is the straight way home. Clearance widens that segment only, not the trail
    // itself.
    return PolygonContains(loop, point) ||
           (clearance > 0.f && Distance(point, ClosestPointOnSegment(point, loop.back(), loop.front())) < clearance);
}

// Human players in the list are left alone. Life is asked for at each entry, so a bot listed twice
// is skipped once it is dead.
void RemoveBots(const std::vector<Handle<Player>>& players) {
    for (const Handle<Player>& player : players) {
        if (player && player->IsAI() && !player->IsDead()) {
            player->Die({.PlayDestroyFx = false, .CountKill = false, .IsTakingTerritory = false});
        }
    }
}

} // namespace

// Tries one candidate and gives nullopt if it fails; trying again is up to the caller.
std::optional<Vector2> ZoneManager::GetAvailablePosition(float radius, float safeZoneRadius,
                                                         float minDistanceFromPlayer) {
    const std::optional<Vector2> point = _playgroundView->GetAvailablePosition(radius);
    if (!point || IsNearMainPlayer(*point, minDistanceFromPlayer) ||
        IsBlocked(*point, radius, safeZoneRadius, /*allowZones=*/false) || IsInsideOpenLoop(*point, radius)) {
        return std::nullopt;
    }
    // A safe zone clears heads and zones, but a trail that it leaves would close on the new zone.
    if (safeZoneRadius > 0.f && IsInReachOfOpenTrail(*point, radius + safeZoneRadius)) {
        return std::nullopt;
    }
    if (safeZoneRadius > 0.f) {
        // Runs after the checks above, so a candidate they refuse kills nobody. Unlike RemoveBots,
        // this does not ask whether the player is a bot.
        for (const Handle<Player>& player : PlayersInCircle(*point, radius + safeZoneRadius)) {
            if (player && !player->IsDead()) {
                player->Die({.PlayDestroyFx = false});
            }
        }
    }
    // Asked after the deaths, because with a safe zone IsBlocked lets zones through and one may
    // still cover the point.
    return _zonesManager->IsPointInside(*point) ? std::nullopt : point;
}

bool ZoneManager::IsBotSpawnPositionValid(Vector2 point, float radius, float safeZoneRadius,
                                          float minDistanceFromPlayer, bool allowZoneOverlapWithExistingZones) const {
    return _playgroundView->IsPositionInside(point, radius) &&
           IsBotSpawnPlaceClear(point, radius, safeZoneRadius, minDistanceFromPlayer,
                                allowZoneOverlapWithExistingZones);
}

// The point itself must lie outside every zone even when overlap is allowed; the flag only lets
// the circle around it reach over one.
bool ZoneManager::IsBotSpawnPlaceClear(Vector2 point, float radius, float safeZoneRadius, float minDistanceFromPlayer,
                                       bool allowZoneOverlapWithExistingZones) const {
    // In a crowded arena most candidates fall in a zone, which is the cheaper question.
    return !IsNearMainPlayer(point, minDistanceFromPlayer) && !_zonesManager->IsPointInside(point) &&
           !IsBlocked(point, radius, safeZoneRadius, allowZoneOverlapWithExistingZones) &&
           !IsInsideOpenLoop(point, radius);
}

bool ZoneManager::IsInsideOpenLoop(Vector2 point, float clearance) const {
    std::vector<Vector2> loop;
    // One buffer serves all players, as each test refills it.
    return std::ranges::any_of(_players, [&](const Handle<Player>& player) {
        return player && WouldCloseAround(*player, point, loop, clearance);
    });
}

bool ZoneManager::IsInReachOfOpenTrail(Vector2 center, float radius) const {
    // With a radius of 4 and a safe zone of 2 the caller passes 6, and trails are looked for out
    // to 9.
    const float reach = radius * ForcedSpawnClearance;
    const auto isTrail = [](const Collider* collider) { return HasTag(*collider, {GameTags::TrailCollider}); };
    return IsEngineTrailBlocking(center, reach) || std::ranges::any_of(Overlapping(center, reach), isTrail) ||
           IsInsideOpenLoop(center, reach);
}

bool ZoneManager::IsBlocked(Vector2 point, float radius, float safeZoneRadius, bool allowZones) {
    const float reach = radius + safeZoneRadius;
    // One query serves all the tag tests below, so no other overlap query may run before the
    // return.
    const std::span<Collider*> found = Overlapping(point, reach);
    const auto anyTagged = [found](std::initializer_list<std::string_view> tags) {
        return std::ranges::any_of(found, [&](const Collider* collider) { return HasTag(*collider, tags); });
    };
    // These block whatever the safe zone, since clearing players does not remove them.
    if (anyTagged({GameTags::DeathCollider, GameTags::Pump})) {
        return true;
    }
    // A safe zone clears trails and zones out of the way.
    return safeZoneRadius <= 0.f && (IsEngineTrailBlocking(point, reach) || anyTagged({GameTags::TrailCollider}) ||
                                     (!allowZones && anyTagged({GameTags::Zone})));
}

// The limit itself counts as near. Without a local player nothing is near.
bool ZoneManager::IsNearMainPlayer(Vector2 point, float distance) const {
    const Handle<Player> player = GetPlayerByID(Player::LocalOwnerId);
    return player && Distance(player->Position2D(), point) <= distance;
}

bool ZoneManager::IsPositionOccupied(Vector2 position) {
    const auto occupies = [](const Collider* found) { return !HasTag(*found, {GameTags::Playground}); };
    // Most places that are taken lie in a zone, which the zones' layer alone tells without bringing every moving
    // collider up to date first.
    return std::ranges::any_of(Overlapping(position, 0.f, LayerBit(GameLayers::Zone)), occupies) ||
           std::ranges::any_of(Overlapping(position, 0.f), occupies);
}

bool ZoneManager::IsEngineTrailBlocking(Vector2 point, float radius) {
    auto* collision = CustomCollisionController::GetInstance();
    // Without a controller no such trail blocks. Trails of all owners count here, while
    // ClearAreaForForcedSpawn asks for those of bots only.
    return collision && collision->TrailOverlapsCircle(point, radius, TrailOwnerFilter::All);
}

void ZoneManager::CleanSafeZone(Vector2 center, float radius) {
    // Takes the radius as given, without the forced spawn factor, and looks at heads and zones but
    // not at trails.
    RemoveBots(PlayersInCircle(center, radius));
}

void ZoneManager::ClearAreaForForcedSpawn(Vector2 center, float radius) {
    const float reach = radius * ForcedSpawnClearance;
    // Everyone is gathered first and removed at the end, so no death can disturb the colliders or
    // the player list while they are being walked.
    std::vector<Handle<Player>> players = PlayersInCircle(center, reach);
    for (const Collider* collider : Overlapping(center, reach)) {
        if (const auto trail = collider->Owner().Get<TrailCollider>()) {
            // An owner without a player may give a null handle, which RemoveBots skips.
            players.push_back(GetPlayerByID(trail->OwnerID));
        }
    }
    if (auto* collision = CustomCollisionController::GetInstance()) {
        std::vector<CollisionHit> hits;
        collision->TrailOverlapCircle(center, reach, hits, TrailOwnerFilter::Bots);
        for (const CollisionHit& hit : hits) {
            players.push_back(GetPlayerByID(hit.OwnerId));
        }
    }
    std::vector<Vector2> loop;
    for (const Handle<Player>& player : _players) {
        // No clearance is passed, so only a loop that would contain the centre itself counts.
        if (player && WouldCloseAround(*player, center, loop)) {
            players.push_back(player);
        }
    }
    RemoveBots(players);
}

} // namespace Corvel
