#pragma once

#include "engine/math/Polygon.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace Corvel {
class Mesh;
class PolygonCollider;
} // namespace Corvel

/// The flat meshes of zones and arenas, and the outlines that they are made from.
namespace Corvel::MeshUtils {

inline bool IsPointInside(Vector2 point, PointSpan polygon) {
    return PolygonContains(polygon, point);
}

/// Whether the centre is outside, or a corner of the square that reaches `edgeOffset` from it.
bool AreAnyOutside(Vector2 center, float edgeOffset, PointSpan polygon);

/// A mesh at z = 0 that faces the camera, whose vertices are exactly the outline's points, in their order, with
/// texture coordinates. None for fewer than three points.
Ref<Mesh> CreatePolygonMesh(PointSpan outline);
/// The same from a collider's first path, where its node puts it in the world.
Ref<Mesh> CreateMeshFromShapes(PolygonCollider& collider);
/// Whether every vertex starts exactly one edge that no second triangle shares.
bool HasCleanOutline(std::span<const std::uint32_t> triangles, int vertexCount);

/// Of the first sub-mesh, seen from above.
float GetFlatMeshArea(const Mesh& mesh);
float GetFlatMeshArea(PointSpan vertices, std::span<const std::uint32_t> triangles);
float CalculateMeshRadius(PointSpan vertices, Vector2 origin);

/// These two work on meshes of standard vertices. Normals that lie flat are turned up.
void RecalculateNormals(Mesh& mesh);
/// Lays the texture over the ground, so that it continues from one mesh to the next. With `includeUv1` the mesh gains
/// a second channel, in a stream of its own, that marks every vertex as (1, 0).
void RecalculateUVs(Mesh& mesh, bool includeUv1);

} // namespace Corvel::MeshUtils
