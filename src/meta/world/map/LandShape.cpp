/*
 * Turns a closed outline into canvas triangles. The constructor works out triangles and outward
 * normals once, and the drawing methods place rings of vertices along the outline and stitch them
 * together. Each ring has one vertex for each outline point in the same order, which is what lets
 * JoinRings pair them by index.
 */
#include "meta/world/map/LandShape.h"

#include "engine/math/Segment.h"
#include "engine/math/Triangulator.h"
#include "engine/math/clipping/PathSimplifier.h"

#include <cmath>

namespace Corvel {

namespace {

/// About a pixel in a small window.
constexpr float SoftEdge = 2.f;
/// Outline points are kept to this fraction of a unit while they are thinned.
constexpr double ThinningGrid = 1.0 / 4096.0;

} // namespace

LandShape::LandShape(std::vector<Vector2> outline) : _outline(std::move(outline)), _extent(Rect::Around(_outline)) {
    Triangulator triangulator;
    const std::span<const int> triangles = triangulator.Triangulate(_outline);
    _triangles.assign(triangles.begin(), triangles.end());

    const std::size_t count = _outline.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The direction from the previous point to the next, turned a quarter clockwise, points
        // outward on a counter-clockwise outline. At corner (0,0) of a unit square the neighbours
        // are (0,1) and (1,0), so `along` is (1,-1) and the normal points to (-1,-1). Where the
        // neighbours coincide the normal is zero and the point does not move with growth.
        const Vector2 along = _outline[(i + 1) % count] - _outline[(i + count - 1) % count];
        const float length = glm::length(along);
        _normals.push_back(length > 0.f ? Vector2(along.y, -along.x) / length : Vector2(0.f));
    }
}

LandShape LandShape::Thinned(float tolerance) const {
    Path64 path;
    for (const Vector2 point : _outline) {
        // The simplifier takes whole numbers, so 0.5 becomes 2048 and `at` turns it back.
        path.push_back({std::llround(point.x / ThinningGrid), std::llround(point.y / ThinningGrid)});
    }
    const auto at = [&path](std::size_t index) {
        return Vector2(static_cast<float>(path[index].X * ThinningGrid),
                       static_cast<float>(path[index].Y * ThinningGrid));
    };
    const auto distanceSq = [&](std::size_t point, std::size_t start, std::size_t end) {
        return NearestOnSegment(at(point), at(start), at(end)).DistanceSq;
    };
    // Distances are compared squared, hence the squared tolerance. When thinning fails or drops
    // nothing, the shape itself is returned, with its points not rounded to the grid.
    if (PathSimplifier<float> simplifier;
        !simplifier.Simplify(path, tolerance * tolerance, /*closed=*/true, distanceSq) ||
        path.size() == _outline.size()) {
        return *this;
    }
    std::vector<Vector2> thinned;
    for (std::size_t index = 0; index < path.size(); ++index) {
        thinned.push_back(at(index));
    }
    return LandShape(std::move(thinned));
}

void LandShape::AddFill(CanvasMesh& mesh, const LandPlacement& placement, Color color) const {
    const int first = AddRing(mesh, placement, color, 0.f);
    for (std::size_t i = 0; i < _triangles.size(); i += 3) {
        mesh.AddTriangle(first + _triangles[i], first + _triangles[i + 1], first + _triangles[i + 2]);
    }
    // The same colour fades to clear over SoftEdge outside the outline, which smooths the edge.
    JoinRings(mesh, first, AddRing(mesh, placement, color.WithAlpha(0.f), SoftEdge));
}

void LandShape::AddSide(CanvasMesh& mesh, const LandPlacement& placement, float depth, Color color) const {
    const int rim = AddRing(mesh, placement, color, 0.f);
    JoinRings(mesh, rim, AddRing(mesh, placement.Lowered(depth), color, 0.f));
}

void LandShape::AddBorder(CanvasMesh& mesh, const LandPlacement& placement, Color color, float halfWidth) const {
    const int middle = AddRing(mesh, placement, color, 0.f);
    // The lower ring index must be the inner ring: the first strip runs from the clear inside to
    // the line, the second from the line to the clear outside.
    JoinRings(mesh, AddRing(mesh, placement, color.WithAlpha(0.f), -halfWidth), middle);
    JoinRings(mesh, middle, AddRing(mesh, placement, color.WithAlpha(0.f), halfWidth));
}

int LandShape::AddRing(CanvasMesh& mesh, const LandPlacement& placement, Color color, float growth) const {
    const int first = mesh.VertexCount();
    CanvasVertex vertex{.color = color};
    for (std::size_t i = 0; i < _outline.size(); ++i) {
        // Growth is added after placement, so it is in canvas units and edges keep their width at
        // every zoom.
        vertex.position = Vector3(placement.Apply(_outline[i]) + _normals[i] * growth, 0.f);
        mesh.AddVertex(vertex);
    }
    return first;
}

void LandShape::JoinRings(CanvasMesh& mesh, int inner, int outer) const {
    const int count = static_cast<int>(_outline.size());
    for (int i = 0; i < count; ++i) {
        // The last point joins the first: with 4 points, i = 3 gives next = 0, which closes the
        // ring.
        const int next = (i + 1) % count;
        mesh.AddTriangle(inner + i, outer + i, outer + next);
        mesh.AddTriangle(inner + i, outer + next, inner + next);
    }
}

} // namespace Corvel
