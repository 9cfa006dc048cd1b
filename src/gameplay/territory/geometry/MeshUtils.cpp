#include "gameplay/territory/geometry/MeshUtils.h"

#include "engine/math/Triangulator.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"

#include <algorithm>
#include <cmath>

namespace Corvel::MeshUtils {
namespace {

constexpr float WorldUnitsPerTexture = 75.f;
constexpr float FlatNormalHeight = 0.001f;
constexpr int SecondChannelStream = 1;

Vector2 GroundUv(Vector2 position) {
    return position / WorldUnitsPerTexture;
}

/// Valid until the next call.
std::vector<MeshVertex>& ScratchVertices(std::span<const MeshVertex> initial = {}) {
    static std::vector<MeshVertex> vertices;
    vertices.assign(initial.begin(), initial.end());
    return vertices;
}

void AddSecondChannel(Mesh& mesh) {
    if (std::ranges::find(mesh.Layout(), VertexAttribute::Uv1, &VertexField::attribute) != mesh.Layout().end()) {
        return;
    }
    std::vector<VertexField> layout(mesh.Layout().begin(), mesh.Layout().end());
    layout.push_back({VertexAttribute::Uv1, VertexFormat::Float2, SecondChannelStream});
    mesh.SetLayout(layout);
}

} // namespace

bool AreAnyOutside(Vector2 center, float edgeOffset, PointSpan polygon) {
    constexpr Vector2 Corners[] = {{-1.f, -1.f}, {1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}};
    const auto isOutside = [&](Vector2 corner) { return !PolygonContains(polygon, center + corner * edgeOffset); };
    return !PolygonContains(polygon, center) || (edgeOffset > 0.f && std::ranges::any_of(Corners, isOutside));
}

Ref<Mesh> CreatePolygonMesh(PointSpan outline) {
    static Triangulator triangulator;
    static std::vector<std::uint32_t> indices;
    const auto triangles = triangulator.Triangulate(outline);
    if (triangles.empty()) {
        return nullptr;
    }
    // Backward, since a face is seen from the side on which it runs clockwise.
    indices.assign(triangles.rbegin(), triangles.rend());
    std::vector<MeshVertex>& vertices = ScratchVertices();
    for (const Vector2 point : outline) {
        vertices.push_back({.position = ToVector3(point), .uv = GroundUv(point)});
    }
    auto mesh = MakeRef<Mesh>("Polygon");
    mesh->Set(vertices, indices);
    return mesh;
}

Ref<Mesh> CreateMeshFromShapes(PolygonCollider& collider) {
    auto outline = GameplayBuffers::Vector2ListPool.Fetch();
    for (const Vector2 point : collider.GetPath(0)) {
        outline.push_back(ToVector2(collider.Owner().TransformPoint(ToVector3(point + collider.Offset()))));
    }
    return CreatePolygonMesh(outline);
}

bool HasCleanOutline(std::span<const std::uint32_t> triangles, int vertexCount) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::size_t i = 0; i < triangles.size() / 3 * 3; ++i) {
        edges.emplace_back(triangles[i], triangles[i % 3 == 2 ? i - 2 : i + 1]);
    }
    std::ranges::sort(edges);
    // In this order, the boundary edges of a clean outline start at 0, 1, 2 and so on.
    int expectedStart = 0;
    for (const auto& [from, to] : edges) {
        if (!std::ranges::binary_search(edges, std::pair(to, from)) && std::cmp_not_equal(from, expectedStart++)) {
            return false;
        }
    }
    return expectedStart == vertexCount;
}

float GetFlatMeshArea(const Mesh& mesh) {
    if (mesh.VertexCount() == 0 || mesh.Indices().empty()) {
        return 0.f;
    }
    auto vertices = GameplayBuffers::Vector2ListPool.Fetch();
    for (int i = 0; i < mesh.VertexCount(); ++i) {
        vertices.push_back(ToVector2(mesh.Position(i)));
    }
    const SubMesh first = mesh.GetSubMesh(0);
    return GetFlatMeshArea(vertices, mesh.Indices().subspan(first.firstIndex, first.indexCount));
}

float GetFlatMeshArea(PointSpan vertices, std::span<const std::uint32_t> triangles) {
    double twiceArea = 0.0;
    for (std::size_t i = 0; i + 2 < triangles.size() && !vertices.empty(); i += 3) {
        twiceArea += Orientation(vertices[triangles[i]], vertices[triangles[i + 1]], vertices[triangles[i + 2]]);
    }
    return static_cast<float>(std::abs(twiceArea) * 0.5);
}

float CalculateMeshRadius(PointSpan vertices, Vector2 origin) {
    float radiusSq = 0.f;
    for (const Vector2 vertex : vertices) {
        radiusSq = std::max(radiusSq, SqrDistance(vertex, origin));
    }
    return std::sqrt(radiusSq);
}

void RecalculateNormals(Mesh& mesh) {
    std::vector<MeshVertex>& vertices = ScratchVertices(mesh.Vertices());
    for (MeshVertex& vertex : vertices) {
        if (std::abs(vertex.normal.z) < FlatNormalHeight) {
            vertex.normal = Axis::Back;
        }
    }
    mesh.SetVertices(vertices);
}

void RecalculateUVs(Mesh& mesh, bool includeUv1) {
    std::vector<MeshVertex>& vertices = ScratchVertices(mesh.Vertices());
    for (MeshVertex& vertex : vertices) {
        vertex.uv = GroundUv(ToVector2(vertex.position));
    }
    if (includeUv1) {
        AddSecondChannel(mesh);
        auto marks = GameplayBuffers::Vector2ListPool.Fetch();
        marks.assign(vertices.size(), Vector2(1.f, 0.f));
        mesh.SetVertices(PointSpan(marks), SecondChannelStream);
    }
    mesh.SetVertices(vertices);
}

} // namespace Corvel::MeshUtils
