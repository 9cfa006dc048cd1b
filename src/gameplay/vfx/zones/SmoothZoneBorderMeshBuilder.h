#pragma once

#include "engine/math/Polygon.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// Closed strips along an outline. Vertex 2i is point i on the ground, and vertex 2i + 1 the strip's other edge.
class SmoothZoneBorderMeshBuilder {
public:
    struct Vertex {
        Vector3 Position;
        /// v is 1 on the outline and 0 on the other edge.
        Vector2 Uv;
    };

    static void ComputeVerticalWallVertices(PointSpan points, float height, std::vector<Vertex>& vertices);
    /// The other edge lies `depth` inward along each corner's bisector, whichever way the outline runs.
    static void ComputeVerticesAndUvs(PointSpan points, float depth, float height, std::vector<Vertex>& vertices);
    static void WriteIndices(std::uint32_t pointCount, std::vector<std::uint32_t>& indices);
};

} // namespace Corvel
