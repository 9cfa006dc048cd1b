#pragma once

#include "online/simulation/arena/ArenaGeometry.h"
#include "online/simulation/arena/ArenaInsideMask.h"
#include "online/simulation/arena/SpawnLayout.h"

#include <memory>
#include <string>

namespace Corvel::Simulation {

/// The playing field. Everything derived from its outline is worked out whenever the outline changes, so a const arena
/// is ready to use and answers alike on every client.
class ArenaConfig {
public:
    static constexpr Fixed MaxEdgeLength = 1.6_fx;

    std::string Name;
    /// How far inside the wall positions are kept.
    Fixed Margin = 0.02_fx;
    /// How close to the wall a zone's point must be to count as on it.
    Fixed OverflowThreshold = 0.04_fx;
    std::vector<SpawnLayout> SpawnLayouts;

    virtual ~ArenaConfig() = default;
    virtual std::unique_ptr<ArenaConfig> Clone() const = 0;

    PointSpan Points() const { return _points; }
    const FixedBounds2& Bounds() const { return _bounds; }
    bool IsConvex() const { return _isConvex; }
    virtual FixedVector2 Center() const = 0;
    virtual Fixed Area() const = 0;
    virtual Fixed BoundingRadius() const = 0;
    Fixed RadiusWithMargin() const { return BoundingRadius() - Margin; }

    virtual bool Contains(FixedVector2 point) const = 0;
    virtual Fixed DistanceToBoundary(FixedVector2 point) const = 0;
    virtual WallDistance DistanceToBoundaryWithNormal(FixedVector2 point) const = 0;
    virtual FixedVector2 SmoothInwardNormal(FixedVector2 point) const = 0;
    /// The point itself when it is inside by the margin, else the nearest point that is.
    virtual FixedVector2 ClampInside(FixedVector2 point, Fixed margin) const = 0;
    virtual Fixed BoundaryDistanceFromCenter(FixedVector2 direction) const = 0;
    /// A quick test that may answer false for a point that is in fact farther from the wall.
    virtual bool IsFartherThan(FixedVector2 point, Fixed threshold) const = 0;
    /// A quick test that may answer false for a region that is in fact inside.
    virtual bool IsRegionFullyInside(const FixedBounds2& region) const = 0;
    /// For a point on the wall, one beyond the wall by (amount - 1) bounding radii.
    virtual std::optional<FixedVector2> TryOverflowBorderPoint(FixedVector2 point, Fixed amount) const = 0;
    virtual FixedVector2 SnapToBoundary(FixedVector2 point) const = 0;
    virtual std::optional<std::size_t> TryFindNearestBoundaryVertex(FixedVector2 point) const = 0;

    bool IsNearWall(FixedVector2 point, Fixed distance) const;
    std::optional<FixedVector2> TrySnapToNearestBoundaryVertex(FixedVector2 point, Fixed maxBoundaryDistance,
                                                               Fixed maxVertexDistance) const;
    ArenaInsideMask BuildInsideMask(Fixed cellSize) const { return {_points, cellSize}; }
    const SpawnLayout* TryFindLayout(const SpawnLayoutKey& key) const;

    /// Scales the outline and the spawn layouts about the centre.
    void ScaleTo(Fixed targetRadius, bool resampleEdges = true);

    // These two log what is wrong with an authored arena.
    void ValidateArena() const;
    void ValidateSpawnLayouts() const;

protected:
    ArenaConfig() = default;
    ArenaConfig(const ArenaConfig&) = default;

    void SetPoints(PointList points);
    virtual void ApplyScale(FixedVector2 center, Fixed factor, Fixed targetRadius, bool resampleEdges) = 0;

private:
    PointList _points;
    FixedBounds2 _bounds;
    bool _isConvex = false;
};

} // namespace Corvel::Simulation
