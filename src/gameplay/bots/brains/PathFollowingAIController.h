#pragma once

#include "core/services/CachedService.h"
#include "gameplay/bots/brains/IAIController.h"
#include "gameplay/match/gating/GatedPathRequester.h"

#include <vector>

namespace Corvel {

class GameFlowController;
class GridGraph;
class PlaygroundView;

/// What the brains that search paths share: a plan of key waypoints, and the path to the first of them.
class PathFollowingAIController : public IAIController {
public:
    void Initialize(PlayerBase& player) override;
    void InvalidatePathfinding() final;
    void Dispose() override { InvalidatePathfinding(); }

    const std::vector<Vector2>& Waypoints() const { return _waypoints; }
    bool ComputingPath() const { return _computingPath; }

protected:
    /// A bot turns too widely to pass over every point; this near counts.
    static constexpr float SoftWaypointDistance = 5.f;

    /// Null while path searching is switched off.
    static GridGraph* ActiveGraph();

    /// The player is a bot, and the game is running.
    bool ShouldThink() const;
    Vector2 Position() const;
    bool IsNear(Vector2 point) const;
    PointSpan ZonePoints() const;
    /// Empty in a mode whose arena is not known.
    PointSpan ArenaOutline() const;
    Vector2 ClampToArena(Vector2 point) const;

    void SetPlan(PointSpan waypoints);
    void RequestPath(Vector2 destination);
    virtual void OnPathComplete(const NavPath& path);
    /// The path's next node, or the first waypoint itself while there is no path. There must be a waypoint.
    Vector2 FollowPath();
    /// Drops the first waypoint, and the path to it.
    void CompleteWaypoint();

    bool CanBeMoved() const;
    void PutDownAt(Vector2 position);
    /// Unless the bot cannot be moved now, puts it down at the zone point that `chooseZoneDest` picks and lets it
    /// choose its destinations afresh. The point is chosen only when the bot moves.
    template <class ChooseZoneDest>
    void PutBackInZone(ChooseZoneDest&& chooseZoneDest) {
        if (CanBeMoved()) {
            PutDownAt(chooseZoneDest());
            ChooseDestinations(ChooseDestinationReasons::Default);
        }
    }

    std::vector<Vector2> _waypoints;

private:
    CachedService<GameFlowController> _gameFlowController;
    CachedService<PlaygroundView> _playgroundView;
    GatedPathRequester _pathRequester;
    /// The next node last.
    std::vector<Vector2> _waypointsPath;
    bool _computingPath = false;
};

} // namespace Corvel
