#pragma once

#include "online/simulation/arena/ArenaAccelerationGrid.h"
#include "online/simulation/arena/ArenaConfig.h"

namespace Corvel::Simulation {

/// An arena of any simple polygon.
class PolygonArena final : public ArenaConfig {
public:
    /// A shape whose centroid lies outside it needs a custom centre. Wall normals blend over `cornerSmoothing` units.
    explicit PolygonArena(PointList points, std::optional<FixedVector2> customCenter = {}, Fixed cornerSmoothing = 1);

    std::unique_ptr<ArenaConfig> Clone() const override;
    FixedVector2 Center() const override;
    Fixed Area() const override;
    Fixed BoundingRadius() const override;
    bool Contains(FixedVector2 point) const override;
    Fixed DistanceToBoundary(FixedVector2 point) const override;
    WallDistance DistanceToBoundaryWithNormal(FixedVector2 point) const override;
    FixedVector2 SmoothInwardNormal(FixedVector2 point) const override;
    FixedVector2 ClampInside(FixedVector2 point, Fixed margin) const override;
    Fixed BoundaryDistanceFromCenter(FixedVector2 direction) const override;
    bool IsFartherThan(FixedVector2 point, Fixed threshold) const override;
    bool IsRegionFullyInside(const FixedBounds2& region) const override;
    std::optional<FixedVector2> TryOverflowBorderPoint(FixedVector2 point, Fixed amount) const override;
    FixedVector2 SnapToBoundary(FixedVector2 point) const override;
    std::optional<std::size_t> TryFindNearestBoundaryVertex(FixedVector2 point) const override;

private:
    void ApplyScale(FixedVector2 center, Fixed factor, Fixed targetRadius, bool resampleEdges) override;
    void Reshape(PointList points);
    const ArenaAccelerationGrid& Grid() const;

    std::optional<FixedVector2> _customCenter;
    Fixed _cornerSmoothing;
    FixedVector2 _center;
    Fixed _area;
    Fixed _boundingRadius;
    /// Built on first use, since an authored arena is usually only copied and scaled.
    mutable std::optional<ArenaAccelerationGrid> _grid;
};

} // namespace Corvel::Simulation
