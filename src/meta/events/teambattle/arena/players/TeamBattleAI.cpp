/*
 * Steers one bot round a loop of waypoints and leaves the point to head for in _pointToReach,
 * without moving the player itself. UpdateAI is driven by TeamBattlePlayer::OnUpdate: it plans
 * when no waypoints are left, scans the trails ahead, then follows the path to the front waypoint.
 * Paths arrive through a callback, and until one does the bot heads straight for its waypoint.
 * Initialize must come before the first update, and ResetForReuse ends the brain's work.
 */
#include "meta/events/teambattle/arena/players/TeamBattleAI.h"

#include "engine/math/Random.h"
#include "engine/navigation/PathAgent.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"

#include <array>

namespace Corvel {
namespace {

constexpr float EmptyZoneScatter = 5.f;
constexpr float ObstacleProbeRadius = 1.f;
constexpr float OwnTrailFacingDot = 0.1f;

float RandomSign() {
    return Random::Range(0, 2) == 0 ? -1.f : 1.f;
}

float SqrDistance2D(Vector3 a, Vector3 b) {
    return SqrDistance(ToVector2(a), ToVector2(b));
}

Vector2 ClosestOnPolyline(PointSpan points, Vector2 to) {
    const auto nearest = NearestOnPolyline(points, to);
    return nearest ? nearest->Point : to;
}

} // namespace

void TeamBattleAI::Initialize(TeamBattlePlayer& player) {
    _player = player;
    _zone = player.TeamZone();
    _seeker = player.Owner().Get<PathAgent>();
    _ignoreOwnTrail = FeatureManager::Configuration().IgnoreOwnTrail.IsEnabled();
    _isInitialized = true;
}

void TeamBattleAI::ResetForReuse() {
    // The path callback holds a bare pointer to this brain, so the request is cancelled while the
    // seeker handle is still set.
    if (_seeker) {
        _seeker->CancelCurrentPathRequest();
    }
    _waypoints.clear();
    _waypointsPath.clear();
    _hunting = false;
    _computingPath = false;
    _ignoreOwnTrail = false;
    _pointToReach = {};
    _player.Reset();
    _zone.Reset();
    _seeker.Reset();
    _isInitialized = false;
}

// Planning

Vector3 TeamBattleAI::RandomZonePoint() const {
    // The player's present zone comes first; the one stored in Initialize stands in when the
    // player has none.
    const Handle<TeamBattleZone> zone = _player->TeamZone() ? _player->TeamZone() : _zone;
    if (zone && !zone->ZonePoints().empty()) {
        const auto& points = zone->ZonePoints();
        return ToVector3(points[Random::Range(0, static_cast<int>(points.size()))]);
    }
    const Vector3 position = _player->Position();
    return {position.x + Random::Range(0.f, EmptyZoneScatter) * RandomSign(),
            position.y + Random::Range(0.f, EmptyZoneScatter) * RandomSign(), 0.f};
}

Vector3 TeamBattleAI::RandomOutwardPoint(Vector3 from) const {
    // The sign is drawn for each axis on its own, so with the default range of 10 to 20 the point
    // lies about 14 to 28 units off, in any diagonal direction. From (0, 0), draws of 10 and -20
    // give (10, -20).
    const float dx = Random::Range(_wanderDistance.x, _wanderDistance.y) * RandomSign();
    const float dy = Random::Range(_wanderDistance.x, _wanderDistance.y) * RandomSign();
    return {from.x + dx, from.y + dy, 0.f};
}

void TeamBattleAI::ChooseDestinations() {
    if (!_isInitialized || !_player) {
        return;
    }
    _waypoints.clear();
    const Vector3 a = RandomZonePoint();
    const Vector3 d = RandomZonePoint();
    const Vector3 b = RandomOutwardPoint(a);
    const Vector3 c = RandomOutwardPoint(b);
    // c is measured from b, not from a, so the bot may stray up to about 57 units from a before it
    // turns back to d.
    _waypoints = {a, b, c, d};
    // The old path led to a waypoint that is gone; if it stayed, FollowPath would finish it first.
    _waypointsPath.clear();
    MoveOutOfObstacles();
}

void TeamBattleAI::MoveOutOfObstacles() {
    Pathfinder* pathfinder = Pathfinder::Active();
    if (!pathfinder) {
        return;
    }
    for (Vector3& waypoint : _waypoints) {
        if (!Physics::AnyOverlapsCircle(ToVector2(waypoint), ObstacleProbeRadius, ObstacleLayerMask)) {
            continue;
        }
        // A waypoint that touches a wall moves to the nearest graph node, and stays put if there
        // is none.
        if (const auto node = pathfinder->Graph().GetNearest(ToVector2(waypoint))) {
            waypoint = ToVector3(node->Position);
        }
    }
}

void TeamBattleAI::FindPath(Vector3 destination) {
    if (!_seeker || !_player) {
        return;
    }
    // Set before StartPath, so that a callback that runs at once can still clear it.
    _computingPath = true;
    _seeker->StartPath(_player->Position2D(), ToVector2(destination),
                       [this](const NavPath& path) { OnPathComplete(path); });
}

void TeamBattleAI::OnPathComplete(const NavPath& path) {
    if (path.HasError()) {
        return;
    }
    _waypointsPath.clear();
    for (const Vector2 point : path.Points) {
        _waypointsPath.push_back(ToVector3(point));
    }
    _computingPath = false;
}

// Each frame

void TeamBattleAI::UpdateAI() {
    // CreateBrain gives the local player this brain too; the IsAI() test is what keeps it idle
    // there.
    if (!_isInitialized || !_player || !_player->IsAI()) {
        return;
    }
    if (_waypoints.empty()) {
        ChooseDestinations();
        if (_waypoints.empty()) {
            return;
        }
    }
    LookAhead();
    if (_waypoints.empty()) {
        return;
    }
    FollowPath();
    if (!_waypoints.empty() &&
        SqrDistance2D(_waypoints.front(), _player->Position()) <= WaypointDistance * WaypointDistance) {
        // Reaching the front waypoint also ends a hunt, because the hunted point had taken the
        // front place.
        _waypoints.erase(_waypoints.begin());
        _hunting = false;
        _waypointsPath.clear();
    }
}

void TeamBattleAI::LookAhead() {
    if (_hunting) {
        return;
    }
    const Vector2 position = _player->Position2D();
    const Vector2 heading = ToVector2(_player->Owner().Up());
    // The circle's centre is 10 units ahead and its radius is 10, so it spans from the bot itself
    // to 20 units ahead.
    const Vector2 ahead = position + heading * LookAheadDistance;
    std::array<Collider*, 8> buffer{};
    const std::span<Collider*> found = Physics::OverlapCircle(ahead, LookAheadDistance, buffer, TrailLayerMask);
    if (found.empty()) {
        return;
    }
    const Handle<TeamBattleTrail> trail = found.front()->Owner().Get<TeamBattleTrail>();
    const auto* edge = dynamic_cast<const EdgeCollider*>(found.front());
    if (!trail || !trail->Owner || !edge) {
        return;
    }
    const Handle<TeamBattlePlayer>& local =
        _zoneManager.TryGet() ? _zoneManager->GetPlayer() : Handle<TeamBattlePlayer>();
    if (trail->Owner == local && _player->GetTeam() == Team::Enemy) {
        // The hunted point replaces the front waypoint, and the rest of the loop waits behind it.
        // _hunting then stops further scans until that point is reached.
        _waypoints.front() = ToVector3(ClosestOnPolyline(edge->Points(), position));
        FindPath(_waypoints.front());
        _hunting = true;
        return;
    }
    if (trail->Owner == _player && !_ignoreOwnTrail) {
        const Vector2 closest = ClosestOnPolyline(edge->Points(), ahead);
        const Vector2 fromOrigin = Normalized(closest);
        if (Dot(heading, fromOrigin) < OwnTrailFacingDot && Distance(closest, position) < LookAheadDistance) {
            ChooseDestinations();
        }
    }
}

void TeamBattleAI::FollowPath() {
    if (_waypointsPath.empty()) {
        // While a request is pending no second one is made, and the bot heads straight for the
        // waypoint.
        if (!_computingPath) {
            FindPath(_waypoints.front());
        }
        _pointToReach = _waypoints.front();
        return;
    }
    _pointToReach = _waypointsPath.front();
    if (SqrDistance2D(_pointToReach, _player->Position()) <= WaypointDistance * WaypointDistance) {
        _waypointsPath.erase(_waypointsPath.begin());
    }
}

} // namespace Corvel
