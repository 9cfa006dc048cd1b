#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Node.h"

#include <deque>
#include <optional>

namespace Corvel {

class CollisionWorld;
class Pathfinder;

/// Makes the bots' path graph see the trails of the collision world, in place of the engine's colliders.
class NavGraphController {
public:
    static constexpr int MaxNavRescansPerFrame = 8;

    explicit NavGraphController(CollisionWorld& world) : _world(world) {}
    NavGraphController(const NavGraphController&) = delete;
    ~NavGraphController() { RestoreGraph(); }

    /// Installs the rule by which bots' trails block the graph, unless trails are no obstacles.
    void EnsureGraph(bool rescan);
    void RestoreGraph();
    bool BlocksTrails() const { return _rule.has_value(); }

    /// Call before a trail is removed: the graph along it is then looked at again, a few points in each frame.
    void QueueRescanOfTrail(int ownerId);
    void DrainRescans();
    void ClearRescans() { _rescanQueue.clear(); }
    std::size_t QueuedRescanCount() const { return _rescanQueue.size(); }

private:
    CollisionWorld& _world;
    /// The one that has the rule.
    Handle<Pathfinder> _pathfinder;
    std::optional<int> _rule;
    LayerMask _originalMask = 0;
    std::deque<Vector2> _rescanQueue;
};

} // namespace Corvel
