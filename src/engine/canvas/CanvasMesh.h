#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// How the canvas shader turns a vertex's `uv` and `shape` into coverage.
enum class CanvasPaint : std::uint8_t { Sprite, Silhouette, Glyph, Box, Arc };

/// One corner of a graphic's mesh, in the graphic's local space.
struct CanvasVertex {
    Vector3 position{0.f};
    Color32 color{255, 255, 255, 255};
    CanvasPaint paint = CanvasPaint::Sprite;
    /// The texture coordinate; for Box and Arc, the offset from the shape's centre.
    Vector2 uv{0.f};
    /// Free for effects and custom materials.
    Vector4 extra{0.f};
    /// Box: half width, half height, top radius, bottom radius. Arc: radius, unused, direction of an end.
    Vector4 shape{0.f};
    /// x: the glyph's edge threshold or the shape's stroke width. y: the softness of the edge.
    Vector2 edge{0.f};
    /// x: the distance from a band of light, in half widths of the band. y: its strength.
    Vector2 shine{0.f};
};

/// A vertex between two of one quad.
CanvasVertex Blend(const CanvasVertex& from, const CanvasVertex& to, float fraction);

/// A rectangle with round corners, computed per pixel so that it is crisp at any size.
struct RoundedBox {
    /// A radius that makes a pill of a long box and a disc of a square one.
    static constexpr float Round = 1e4f;

    float topRadius = 0.f;
    float bottomRadius = 0.f;
    /// Above zero, only a border of this width is drawn, inside the rectangle.
    float stroke = 0.f;
    /// The edge fades over this distance to either side, as a shadow's does.
    float softness = 0.f;

    static constexpr RoundedBox Corners(float radius) { return {radius, radius}; }
    static constexpr RoundedBox Border(float radius, float width) { return {radius, radius, width}; }
    static constexpr RoundedBox Blurred(float radius, float softness) { return {radius, radius, 0.f, softness}; }

    bool operator==(const RoundedBox&) const = default;
};

/// The triangles of one graphic. Quads run lower left, upper left, upper right, lower right.
class CanvasMesh {
public:
    void Clear();

    /// Returns the new vertex's index.
    int AddVertex(const CanvasVertex& vertex);
    void AddTriangle(int a, int b, int c);
    void AddQuad(const std::array<CanvasVertex, 4>& corners);
    /// Copies another mesh in, and returns the new vertices.
    std::span<CanvasVertex> Append(const CanvasMesh& other);

    /// A quad of the graphic's texture.
    void AddSprite(const Rect& area, const Rect& uv, Color32 color);
    /// A quad of the glyph atlas, opaque where the distance field exceeds `threshold`.
    void AddGlyph(const Rect& area, const Rect& uv, Color32 color, float threshold, float softness);
    void AddBox(const Rect& area, const RoundedBox& box, Color32 color);
    /// Part of a ring with round ends. Angles are in degrees, counter-clockwise from the right.
    void AddArc(Vector2 center, float outerRadius, float thickness, float from, float sweep, Color32 color);

    std::span<CanvasVertex> Vertices() { return _vertices; }
    std::span<const CanvasVertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }

    /// The smallest rectangle that holds every vertex.
    Rect Extent() const;

    /// Where the mesh is one box drawn as a border only, and the middle that its border leaves clear is wide: writes
    /// the same box into `band` as the ring of quads around that middle, and answers true. Every pixel shows as it
    /// did, but the middle's pixels, which would take no colour, are never shaded.
    bool BandOfBorder(CanvasMesh& band) const;

private:
    void AddRectangle(const Rect& area, const Rect& uv, CanvasVertex corner);

    std::vector<CanvasVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Corvel
