#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class PathAgent;
class TeamBattlePlayer;
class TeamBattleZone;
class TeamBattleZoneManager;
struct NavPath;

/// The default brain of a bot of the team arena: a loop of four waypoints out of its zone and back, paths between
/// them, a hunt for the local player's trail when an enemy bot sees it, and a new plan when its own trail is near.
class TeamBattleAI final : public Object {
public:
    /// A point counts as reached within this distance.
    static constexpr float WaypointDistance = 5.f;
    static constexpr float LookAheadDistance = 10.f;
    /// The trail layers.
    static constexpr unsigned TrailLayerMask = 640;
    /// The arena's walls.
    static constexpr unsigned ObstacleLayerMask = 2048;

    void Initialize(TeamBattlePlayer& player);
    void ResetForReuse();
    void UpdateAI();
    void ChooseDestinations();
    Vector3 GetCurrentDestination() const { return _pointToReach; }
    void FindPath(Vector3 destination);
    void OnPathComplete(const NavPath& path);

    bool IsInitialized() const { return _isInitialized; }
    bool IsHunting() const { return _hunting; }
    const std::vector<Vector3>& Waypoints() const { return _waypoints; }

private:
    Vector3 RandomZonePoint() const;
    Vector3 RandomOutwardPoint(Vector3 from) const;
    void MoveOutOfObstacles();
    void LookAhead();
    void FollowPath();

    CachedService<TeamBattleZoneManager> _zoneManager;
    Handle<TeamBattlePlayer> _player;
    Handle<TeamBattleZone> _zone;
    Handle<PathAgent> _seeker;
    Vector3 _pointToReach{};
    std::vector<Vector3> _waypoints;
    std::vector<Vector3> _waypointsPath;
    Vector2 _wanderDistance{10.f, 20.f};
    bool _hunting = false;
    bool _computingPath = false;
    bool _ignoreOwnTrail = false;
    bool _isInitialized = false;
};

} // namespace Corvel
