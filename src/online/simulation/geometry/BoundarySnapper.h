#pragma once

#include "online/simulation/geometry/IntBounds.h"

#include <optional>

namespace Corvel::Simulation {

/// Pulls points onto an outline that they almost touch, so that neighbouring zones meet without slivers.
/// The outline's edges are bucketed by cell, which turns points x edges into points x a few.
class BoundarySnapper {
public:
    static constexpr Fixed Threshold = Fixed::FromRaw(9831);

    /// The outline must outlive the snapper.
    explicit BoundarySnapper(PointSpan boundary);

    /// The nearest point of the outline when that is closer than Threshold, else the point itself.
    FixedVector2 Snap(FixedVector2 point) const;
    /// The nearest point on the edges of the point's own cell, when its squared distance is below the limit.
    std::optional<FixedVector2> TryGetClosest(FixedVector2 point, Fixed limitSquared) const;
    /// The polygon with the outline's vertices inserted into the edges that they touch, for a union vertex to vertex.
    PointList SplitEdgesAtContactPoints(PointSpan polygon) const;

private:
    void AppendContactPoints(FixedVector2 a, FixedVector2 b, PointList& result) const;

    PointSpan _boundary;
    GridLayout _layout;
    std::vector<std::vector<std::size_t>> _cellEdges;
};

} // namespace Corvel::Simulation
