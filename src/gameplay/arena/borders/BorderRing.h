#pragma once

#include "engine/math/Polygon.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace Corvel {

struct PlaygroundBorderSettings;

/// The geometry of a flat rim just outside an outline: a column of an inner and an outer vertex at each point, and a
/// copy of the first column to close it.
class BorderRing {
public:
    static constexpr int VertsPerColumn = 2;
    static constexpr int MainTrisPerSegment = 6;

    /// False, and nothing changes, for fewer than three points. They may run either way round.
    bool SetOutline(PointSpan outline);

    const std::vector<Vector2>& Points() const { return _points; }
    int PointCount() const { return static_cast<int>(_points.size()); }
    int VertexCount() const { return VertsPerColumn * (PointCount() + 1); }
    int Previous(int index) const { return (index + PointCount() - 1) % PointCount(); }
    int Next(int index) const { return (index + 1) % PointCount(); }

    /// These answer lists of the ring's own, which keep their storage from one build to the next.
    std::span<const MeshVertex> BuildVertices(const PlaygroundBorderSettings& settings);
    std::span<const std::uint32_t> BuildTriangles();

private:
    Vector2 OutwardNormal(int index) const;

    std::vector<Vector2> _points;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    float _normalSign = 1.f;
};

} // namespace Corvel
