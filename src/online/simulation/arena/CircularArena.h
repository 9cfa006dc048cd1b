#pragma once

#include "online/simulation/arena/ArenaConfig.h"

namespace Corvel::Simulation {

/// A round arena about the origin. Players move inside the true circle; zones are clipped to its polygon.
class CircularArena final : public ArenaConfig {
public:
    explicit CircularArena(Fixed radius = 30, int segmentCount = 128);

    /// The fewest points that the outline has; a large circle gets more.
    int SegmentCount() const { return _segmentCount; }
    void SetSegmentCount(int segmentCount);
    /// The radius of the largest circle that lies inside the polygon by the margin.
    Fixed Inradius() const;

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
    void GeneratePoints();

    Fixed _radius;
    int _segmentCount;
};

} // namespace Corvel::Simulation
