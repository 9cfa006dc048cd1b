#pragma once

#include "engine/math/Polygon.h"
#include "engine/object/Object.h"

#include <cstdint>

namespace Corvel {
class Mesh;
} // namespace Corvel

/// The flat meshes of zones and arenas, and the outlines that they are made from.
namespace Corvel::MeshUtils {

inline bool IsPointInside(Vector2 point, PointSpan polygon) {
    return PolygonContains(polygon, point);
}

/// Whether the centre is outside, or a corner of the square that reaches `edgeOffset` from it.
bool AreAnyOutside(Vector2 center, float edgeOffset, PointSpan polygon);

/// A mesh at z = 0 that faces the camera, whose vertices are exactly the outline's points, in their order. Its texture
/// lies over the ground, so that it continues from one mesh to the next. None for fewer than three points.
Ref<Mesh> CreatePolygonMesh(PointSpan outline);

/// Of the first sub-mesh, seen from above.
float GetFlatMeshArea(const Mesh& mesh);
float GetFlatMeshArea(PointSpan vertices, std::span<const std::uint32_t> triangles);
float CalculateMeshRadius(PointSpan vertices, Vector2 origin);

} // namespace Corvel::MeshUtils
