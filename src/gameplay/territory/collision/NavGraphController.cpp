/*
 * Swaps the path graph's layer-based trail obstacles for a rule that asks the collision world.
 * EnsureGraph installs the rule once and saves the old mask, and RestoreGraph undoes both. Points
 * along a trail are queued while its edges still exist, then DrainRescans refreshes the graph
 * around them in small batches.
 */
#include "gameplay/territory/collision/NavGraphController.h"

#include "engine/navigation/Pathfinder.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <set>
#include <utility>

namespace Corvel {

namespace {

constexpr Vector3 AStarBoundsSize{0.5f};
/// Bots go for the local player's trail, not around it.
constexpr int ExcludedOwners[] = {LocalPlayerOwnerId};

} // namespace

void NavGraphController::EnsureGraph(bool rescan) {
    Pathfinder* pathfinder = Pathfinder::Active();
    if (!pathfinder) {
        return;
    }
    GridGraph& graph = pathfinder->Graph();
    if (!_rule) {
        if (FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled()) {
            return;
        }
        _pathfinder = pathfinder;
        _originalMask = graph.ObstacleMask;
        // The mask is saved first, since RestoreGraph can only bring this layer back from the
        // copy.
        graph.ObstacleMask &= ~LayerBit(GameLayers::AstarObstacle);
        _rule = graph.AddRule([&world = _world, &graph](Vector2 position) {
            // Half the obstacle diameter widens the trail's radius: with node size 1, diameter 2
            // and an edge radius of 0.25, the test circle has radius 1.25.
            const float radius = world.NavTrailEdgeRadius() + graph.NodeSize() * graph.ObstacleDiameter * 0.5f;
            return !world.TrailOverlapsCircle(position, radius, ExcludedOwners);
        });
    }
    if (rescan) {
        graph.Scan();
    }
}

void NavGraphController::RestoreGraph() {
    if (_rule && _pathfinder) {
        _pathfinder->Graph().RemoveRule(*_rule);
        _pathfinder->Graph().ObstacleMask = _originalMask;
    }
    _rule.reset();
}

void NavGraphController::QueueRescanOfTrail(int ownerId) {
    // The rule leaves out the local player's trail, so removing that trail frees no node.
    if (!_rule || ownerId == LocalPlayerOwnerId) {
        return;
    }
    std::vector<Edge> edges;
    _world.GetOwnerTrailEdges(ownerId, edges);
    // Neighbouring edges share their ends, and a trail may come back to where it was: each place is looked at once.
    std::set<std::pair<float, float>> queued;
    for (const Edge& edge : edges) {
        for (const Vector2 point : {edge.Start, edge.End}) {
            if (queued.emplace(point.x, point.y).second) {
                _rescanQueue.push_back(point);
            }
        }
    }
}

void NavGraphController::DrainRescans() {
    if (_rescanQueue.empty()) {
        return;
    }
    const auto scope = ProfilerMarkerHelper::Auto("CollisionService.NavRescanDrain");
    Pathfinder* pathfinder = Pathfinder::Active();
    if (!pathfinder) {
        // With the queue emptied, the loop below never reaches the null pathfinder.
        _rescanQueue.clear();
    }
    for (int i = 0; i < MaxNavRescansPerFrame && !_rescanQueue.empty(); ++i) {
        pathfinder->UpdateGraph(Bounds::FromCenter(ToVector3(_rescanQueue.front()), AStarBoundsSize));
        _rescanQueue.pop_front();
    }
}

} // namespace Corvel
