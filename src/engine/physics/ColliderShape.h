#pragma once

#include "engine/math/OutlineIndex.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvel {

/// Any collider in world space: some outlines, thickened by a radius and perhaps filled. A circle is one point with a
/// radius, a trail an open line with a radius, a zone a filled outline of any form.
class ColliderShape {
public:
    void Clear();
    void SetCircle(Vector2 center, float radius);
    /// Only for a circle: the same as setting it again.
    void MoveCircle(Vector2 center, float radius);
    void SetLine(PointSpan points, float radius);
    /// Filled by the even-odd rule, so that an outline within another is a hole.
    void AddOutline(PointSpan points);

    bool IsEmpty() const { return Links().empty(); }
    bool IsCircle() const { return Links().size() == 1 && Links()[0].Start == Links()[0].End; }
    std::span<const OutlineIndex::Link> Links() const { return _outlines.Links(); }
    float Radius() const { return _radius; }
    /// The index of the outlines, for a caller that would otherwise index the same points itself.
    const OutlineIndex& Outlines() const { return _outlines; }
    /// Whether the shape is a single filled outline with no radius.
    bool IsOneOutline() const { return _filled && _radius == 0.f && _laterOutlines.empty(); }
    Extent GetExtent() const { return _outlines.GetExtent().Grown(_radius); }

    /// Whether a point lies in the filling, leaving the radius aside.
    bool Encloses(Vector2 point) const { return _filled && _outlines.Encloses(point); }
    bool OverlapsCircle(Vector2 center, float radius) const;
    /// Appends the links that a circle within `area` may reach, so that many such circles are tested against those
    /// alone.
    void LinksNear(const Extent& area, std::vector<OutlineIndex::Link>& links) const;
    /// The same as `OverlapsCircle`, for a circle within an area whose `LinksNear` these are.
    bool OverlapsCircle(Vector2 center, float radius, std::span<const OutlineIndex::Link> near) const;
    /// Whether the two are no further apart than `margin`.
    bool Overlaps(const ColliderShape& other, float margin) const;
    /// The contact lies on the surface. A sweep that starts in the shape hits it at distance zero.
    std::optional<SweepImpact> Cast(const CircleSweep& sweep) const;
    /// The point itself when it is inside.
    Vector2 ClosestPoint(Vector2 point) const;
    /// On the outlines, leaving the radius aside. The shape must not be empty.
    NearestPoint NearestOnOutlines(Vector2 point) const;

private:
    bool OutlinesAreWithin(float reach, Vector2 start, Vector2 end) const;
    static bool IsWithin(Vector2 linkStart, Vector2 linkEnd, float reach, Vector2 start, Vector2 end);
    bool EnclosesOutlineOf(const ColliderShape& other) const;

    // What a moving circle and the broad phase read comes first, in one cache line with the links and the extent.
    float _radius = 0.f;
    bool _filled = false;
    OutlineIndex _outlines;
    /// Where each outline after the first begins among the links. An outline's first link starts at one of its points,
    /// which stands for it when another shape may hold it whole.
    std::vector<std::uint32_t> _laterOutlines;
};

} // namespace Corvel
