/*
 * Turns a list of key waypoints into the one point a bot steers at. FollowPath asks for a path to
 * the first waypoint, OnPathComplete stores the answer back to front, and later calls take nodes
 * off its end as the bot comes near them. Brains built on this fill the plan, call FollowPath
 * while it is not empty, and drop each waypoint with CompleteWaypoint. Whoever changes the first
 * waypoint must also invalidate the path, or the bot goes on along the old one.
 */
#include "gameplay/bots/brains/PathFollowingAIController.h"

#include "engine/navigation/Pathfinder.h"
#include "flow/GameFlowController.h"
#include "gameplay/bots/brains/BotPathGenerator.h"
#include "gameplay/match/IGameModeController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"

namespace Corvel {
namespace {

/// Long straight legs are cut up, so that the point to steer at changes for as long as the bot gets on.
constexpr float MaxNodeSpacing = 4.f;

} // namespace

void PathFollowingAIController::Initialize(PlayerBase& player) {
    _player = player;
    _pathRequester = GatedPathRequester(player.Owner().Get<PathAgent>());
}

// The waypoints stay. With no nodes and no search under way, the next FollowPath asks for a new
// path.
void PathFollowingAIController::InvalidatePathfinding() {
    _pathRequester.Cancel();
    _computingPath = false;
    _waypointsPath.clear();
}

GridGraph* PathFollowingAIController::ActiveGraph() {
    Pathfinder* pathfinder = PathfindingActivity::IsPathfindingActive() ? Pathfinder::Active() : nullptr;
    return pathfinder ? &pathfinder->Graph() : nullptr;
}

// Without a flow controller or a current mode, the game counts as not paused. A true result also
// means that the player exists, which Position and ZonePoints rely on.
bool PathFollowingAIController::ShouldThink() const {
    const auto& flow = _gameFlowController.TryGet();
    const bool isPaused = flow && flow->CurrentGameMode() && flow->CurrentGameMode()->IsPaused();
    return _player && _player->IsAI() && !isPaused;
}

Vector2 PathFollowingAIController::Position() const {
    return _player->Position2D();
}

bool PathFollowingAIController::IsNear(Vector2 point) const {
    return SqrDistance(Position(), point) <= SoftWaypointDistance * SoftWaypointDistance;
}

PointSpan PathFollowingAIController::ZonePoints() const {
    const Handle<ZoneBase> zone = _player->OwnZone();
    return zone ? PointSpan(zone->ZonePoints()) : PointSpan();
}

PointSpan PathFollowingAIController::ArenaOutline() const {
    if (RunningMatch::Mode() == GameMode::TeamBattle) {
        const auto arena = ServiceController::TryGet<TeamBattlePlayground>();
        return arena ? arena->Points() : PointSpan();
    }
    const bool isKnown = RunningMatch::Mode() == GameMode::Default && _playgroundView.TryGet();
    return isKnown ? PointSpan(_playgroundView->Points()) : PointSpan();
}

Vector2 PathFollowingAIController::ClampToArena(Vector2 point) const {
    return BotPathGenerator::ClampInsidePlayground(ArenaOutline(), point);
}

// The points are copied, so a temporary array will do, but they must not be a view of the plan
// itself.
void PathFollowingAIController::SetPlan(PointSpan waypoints) {
    _waypoints.assign(waypoints.begin(), waypoints.end());
    InvalidatePathfinding();
}

void PathFollowingAIController::RequestPath(Vector2 destination) {
    // If no search starts, the flag stays false and the next FollowPath tries again. An answer
    // that is no longer current is ignored.
    _computingPath = _pathRequester.TryStartPath(Position(), destination, WhileAlive(this, [this](const NavPath& path) {
                                                     if (_pathRequester.IsCurrent(path)) {
                                                         OnPathComplete(path);
                                                     }
                                                 }));
}

void PathFollowingAIController::OnPathComplete(const NavPath& path) {
    _computingPath = false;
    if (path.HasError() || path.Points.empty()) {
        return;
    }
    // Built from the goal back to the start. A path from x = 0 to x = 10 becomes 10, 6, 2, 0; a
    // bot at 0 then drops 0 and 2, both within 5, and steers at 6.
    _waypointsPath.assign(1, path.Points.back());
    for (auto node = path.Points.rbegin() + 1; node != path.Points.rend(); ++node) {
        // Ends only because the last step lands exactly on the node. A repeated node adds nothing.
        while (_waypointsPath.back() != *node) {
            _waypointsPath.push_back(MoveTowards(_waypointsPath.back(), *node, MaxNodeSpacing));
        }
    }
}

Vector2 PathFollowingAIController::FollowPath() {
    // The last node is kept, since an empty path would start another search.
    while (_waypointsPath.size() > 1 && IsNear(_waypointsPath.back())) {
        _waypointsPath.pop_back();
    }
    if (!_waypointsPath.empty() && IsNear(_waypointsPath.back())) {
        // A path may end short of its waypoint. The rest is driven straight, and for good, or the bot would go to and
        // fro.
        _waypointsPath.back() = _waypoints.front();
    }
    if (_waypointsPath.empty() && !_computingPath) {
        RequestPath(_waypoints.front());
    }
    return _waypointsPath.empty() ? _waypoints.front() : _waypointsPath.back();
}

void PathFollowingAIController::CompleteWaypoint() {
    _waypoints.erase(_waypoints.begin());
    InvalidatePathfinding();
}

bool PathFollowingAIController::CanBeMoved() const {
    return _player && !_player->IsPumping() && !_player->IsDead();
}

void PathFollowingAIController::PutDownAt(Vector2 position) {
    // The old path began where the bot no longer is, so it goes with the plan.
    SetPlan({});
    if (const auto player = _player.As<Player>()) {
        player->ClearTrailPoints();
        player->ClearTrails();
    }
    _player->Owner().SetPosition2D(position);
}

} // namespace Corvel
