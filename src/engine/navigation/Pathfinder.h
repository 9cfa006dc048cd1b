#pragma once

#include "engine/math/Bounds.h"
#include "engine/navigation/GridGraph.h"
#include "engine/navigation/GridSearch.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// The scene's grid graph, which every `PathAgent` searches while this component is enabled.
class Pathfinder final : public Component {
public:
    /// The one enabled last, or none.
    static Pathfinder* Active();

    GridGraph& Graph() { return _graph; }

    /// Queues a box to be looked at again, before the next search and at the latest in the next update.
    void UpdateGraph(const Bounds& box);
    void FlushGraphUpdates();
    void DiscardGraphUpdates() { _queuedUpdates.clear(); }

    /// See `GridSearch::FindPath`.
    bool FindPath(Vector2 start, Vector2 end, std::vector<Vector2>& points);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { FlushGraphUpdates(); }

private:
    GridGraph _graph;
    GridSearch _search;
    std::vector<Extent> _queuedUpdates;
};

} // namespace Corvel
