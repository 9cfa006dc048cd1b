/*
 * Straightens a path in place, keeping its two ends.
 */
#include "engine/navigation/RaycastModifier.h"

#include "engine/navigation/GridGraph.h"

namespace Corvel {

void RaycastModifier::Apply(const GridGraph& graph, std::vector<Vector2>& points) {
    if (points.empty()) {
        return;
    }
    std::size_t kept = 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Point i goes when the last kept point sees i + 1. `kept` never passes i, so unread
        // points stay intact.
        if (i + 1 == points.size() || !graph.HasLineOfSight(points[kept - 1], points[i + 1])) {
            points[kept++] = points[i];
        }
    }
    points.resize(kept);
}

} // namespace Corvel
