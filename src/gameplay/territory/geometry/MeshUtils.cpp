/*
 * Builds a textured mesh from an outline, and measures flat shapes. `CreatePolygonMesh`
 * triangulates first and makes a mesh only if that yields triangles. The area of a mesh is found
 * by copying its positions into a pooled 2D list and passing them, with the indices of the first
 * sub-mesh, to the overload that sums triangles.
 */
#include "gameplay/territory/geometry/MeshUtils.h"

#include "engine/math/Triangulator.h"
#include "engine/render/Mesh.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace Corvel::MeshUtils {
namespace {

// Texture coordinates are world positions divided by this, so a point at x = 150 gets u = 2
// whichever mesh it belongs to.
constexpr float WorldUnitsPerTexture = 75.f;

} // namespace

bool AreAnyOutside(Vector2 center, float edgeOffset, PointSpan polygon) {
    constexpr Vector2 Corners[] = {{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}};
    const auto isOutside = [&](Vector2 corner) { return !PolygonContains(polygon, center + corner * edgeOffset); };
    // An offset of zero or less tests the centre alone. With the centre at (10, 0) and an offset
    // of 2, the corners are (8, -2), (12, -2), (8, 2) and (12, 2).
    return !PolygonContains(polygon, center) || (edgeOffset > 0.f && std::ranges::any_of(Corners, isOutside));
}

Ref<Mesh> CreatePolygonMesh(PointSpan outline) {
    static Triangulator triangulator;
    const auto triangles = triangulator.Triangulate(outline);
    if (triangles.empty()) {
        return nullptr;
    }
    auto mesh = MakeRef<Mesh>("Polygon");
    const auto write = [&](std::span<MeshVertex> vertices, std::span<std::uint32_t> indices) {
        std::ranges::transform(outline, vertices.begin(), [](Vector2 point) {
            return MeshVertex{.position = ToVector3(point), .uv = point / WorldUnitsPerTexture};
        });
        // Backward, since a face is seen from the side on which it runs clockwise.
        std::ranges::copy(triangles | std::views::reverse, indices.begin());
    };
    // The second count is of indices, not triangles: a four-point outline cut into two triangles
    // needs 4 vertices and 6 indices. Both must match what `write` fills in.
    mesh->Set(static_cast<int>(outline.size()), static_cast<int>(triangles.size()), write);
    return mesh;
}

float GetFlatMeshArea(const Mesh& mesh) {
    if (mesh.VertexCount() == 0 || mesh.Indices().empty()) {
        return 0.f;
    }
    auto vertices = GameplayBuffers::Vector2ListPool.Fetch();
    // All vertices are copied, even those outside the first sub-mesh, because the indices refer to
    // positions in the whole list.
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        vertices.push_back(ToVector2(mesh.Position(i)));
    }
    const SubMesh first = mesh.GetSubMesh(0);
    return GetFlatMeshArea(vertices, mesh.Indices().subspan(first.firstIndex, first.indexCount));
}

float GetFlatMeshArea(PointSpan vertices, std::span<const std::uint32_t> triangles) {
    double twiceArea = 0.0;
    for (std::size_t i = 0; i + 2 < triangles.size() && !vertices.empty(); i += 3) {
        // The terms are signed, and the sign is dropped only from the total, so either winding
        // gives a positive area but triangles of opposite winding cancel out. The triangle (0, 0),
        // (4, 0), (0, 3) contributes 12 in size, an area of 6.
        twiceArea += Orientation(vertices[triangles[i]], vertices[triangles[i + 1]], vertices[triangles[i + 2]]);
    }
    return static_cast<float>(std::abs(twiceArea) * 0.5);
}

float CalculateMeshRadius(PointSpan vertices, Vector2 origin) {
    // Compares squares and takes one root at the end. Without vertices the radius is 0.
    float radiusSq = 0.f;
    for (const Vector2 vertex : vertices) {
        radiusSq = std::max(radiusSq, SqrDistance(vertex, origin));
    }
    return std::sqrt(radiusSq);
}

} // namespace Corvel::MeshUtils
