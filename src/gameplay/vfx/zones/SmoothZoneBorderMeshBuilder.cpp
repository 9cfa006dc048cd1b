/*
 * Turns a closed outline into a band of triangles: either vertex method lays down one pair of
 * vertices per point, and WriteIndices joins neighbouring pairs. Its point count must therefore be
 * that of the outline the vertices came from. The output vectors are cleared first, so callers can
 * reuse them.
 */
#include "gameplay/vfx/zones/SmoothZoneBorderMeshBuilder.h"

#include "utils/geometry/FastInverseSqrUtils.h"

namespace Corvel {
namespace {

void AddRung(std::vector<SmoothZoneBorderMeshBuilder::Vertex>& vertices, Vector2 point, Vector3 across) {
    vertices.push_back({ToVector3(point), {0.f, 1.f}});
    vertices.push_back({ToVector3(point) + across, {0.f, 0.f}});
}

} // namespace

void SmoothZoneBorderMeshBuilder::ComputeVerticalWallVertices(PointSpan points, float height,
                                                              std::vector<Vertex>& vertices) {
    vertices.clear();
    for (const Vector2 point : points) {
        AddRung(vertices, point, {0.f, 0.f, height});
    }
}

void SmoothZoneBorderMeshBuilder::ComputeVerticesAndUvs(PointSpan points, float depth, float height,
                                                        std::vector<Vertex>& vertices) {
    using FastInverseSqrUtils::FastNormalized;
    vertices.clear();
    if (points.empty()) {
        return;
    }
    // The perpendicular points left of the walking direction, so the depth's sign flips with the
    // outline's winding to keep the bevel inside.
    const float inward = PolygonSignedArea(points) > 0.0 ? depth : -depth;
    Vector2 incoming = FastNormalized(points.front() - points.back());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 outgoing = FastNormalized(points[(i + 1) % points.size()] - points[i]);
        AddRung(vertices, points[i], ToVector3(inward * FastNormalized(Perpendicular(incoming + outgoing)), height));
        incoming = outgoing;
    }
}

void SmoothZoneBorderMeshBuilder::WriteIndices(std::uint32_t pointCount, std::vector<std::uint32_t>& indices) {
    indices.clear();
    for (std::uint32_t i = 0; i < pointCount; ++i) {
        const std::uint32_t from = 2 * i;
        // The modulo closes the band: with 4 points, the last quad runs from vertices 6 and 7 back
        // to 0 and 1.
        const std::uint32_t to = 2 * ((i + 1) % pointCount);
        indices.insert(indices.end(), {from, from + 1, to + 1, from, to + 1, to});
    }
}

} // namespace Corvel
