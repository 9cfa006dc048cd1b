#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/math/Polygon.h"

namespace Corvel {

/// Where a shape's own coordinates land on the canvas.
struct LandPlacement {
    float Scale = 1.f;
    Vector2 Offset{0.f};

    Vector2 Apply(Vector2 point) const { return point * Scale + Offset; }
    LandPlacement Lowered(float distance) const { return {Scale, Offset - Vector2(0.f, distance)}; }
};

/// A counter-clockwise outline, prepared once to be drawn on a canvas at any size.
class LandShape {
public:
    LandShape() = default;
    explicit LandShape(std::vector<Vector2> outline);

    const std::vector<Vector2>& Outline() const { return _outline; }
    /// The outline without the bends smaller than `tolerance`, in its own units; itself when that would leave no area.
    LandShape Thinned(float tolerance) const;
    const Rect& Extent() const { return _extent; }

    /// The inside, with a soft edge.
    void AddFill(CanvasMesh& mesh, const LandPlacement& placement, Color color) const;
    /// The wall that drops from the outline by a depth, under a face that is drawn after it.
    void AddSide(CanvasMesh& mesh, const LandPlacement& placement, float depth, Color color) const;
    /// A line along the outline, which fades to either side.
    void AddBorder(CanvasMesh& mesh, const LandPlacement& placement, Color color, float halfWidth) const;

private:
    /// Answers the index of the ring's first vertex.
    int AddRing(CanvasMesh& mesh, const LandPlacement& placement, Color color, float growth) const;
    void JoinRings(CanvasMesh& mesh, int inner, int outer) const;

    std::vector<Vector2> _outline;
    std::vector<Vector2> _normals;
    std::vector<int> _triangles;
    Rect _extent;
};

} // namespace Corvel
