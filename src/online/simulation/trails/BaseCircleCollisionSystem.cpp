/*
 * Runs one circle query per active player inside the prediction area against the grid that the
 * derived class chooses, and hands that class one contact per touched path.
 */
#include "online/simulation/trails/BaseCircleCollisionSystem.h"

#include "online/simulation/Frame.h"
#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {

void BaseCircleCollisionSystem::Update(Frame& frame) {
    for (const Entity player : frame.Filter<Transform2D, PlayerInput, ActiveState>()) {
        const FixedVector2 position = frame.Get<Transform2D>(player).Position;
        if (!frame.InPredictionArea(position)) {
            continue;
        }
        const CollisionQuery query = SetupCollisionQuery(frame, player);
        query.Grid.Edges().FindCircleOverlaps({player, position, query.Radius}, _overlaps, query.Owners);
        _touchedOwners.clear();
        for (const CircleEdgeOverlap& overlap : _overlaps) {
            const Edge& edge = overlap.OtherEdge;
            // One path can overlap the circle with several edges. Overlaps with owners A, A, B
            // lead to two calls, and A's uses the first overlap in the query's order.
            if (std::ranges::find(_touchedOwners, edge.Owner) == _touchedOwners.end()) {
                _touchedOwners.push_back(edge.Owner);
                ProcessCollision(frame, overlap,
                                 ZoneUtils::GetEdgeIndex(query.Grid.GetPoints(edge.Owner), edge.Start, edge.End));
            }
        }
    }
}

} // namespace Corvel::Simulation
