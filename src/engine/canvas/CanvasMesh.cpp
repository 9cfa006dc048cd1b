#include "engine/canvas/CanvasMesh.h"

#include <algorithm>
#include <tuple>

namespace Corvel {
namespace {

/// Room around a shape for its anti-aliased edge: a pixel, down to a canvas drawn at a third of its size.
constexpr float EdgeMargin = 3.f;
/// A border's middle is left out of its mesh only where it takes this share of the box's quad or more.
constexpr float LeastMiddleShare = 0.1f;
/// How far a parallelogram's corners may stray, in canvas units, and its colours, in steps of a byte.
constexpr float FlatnessTolerance = 1e-3f;
constexpr int ColourTolerance = 1;

bool IsParallelogram(Vector2 lowerLeft, Vector2 upperLeft, Vector2 upperRight, Vector2 lowerRight) {
    const Vector2 miss = lowerLeft + upperRight - upperLeft - lowerRight;
    const float size = std::max({glm::length(upperRight - lowerLeft), glm::length(upperLeft - lowerRight), 1.f});
    return std::abs(miss.x) <= FlatnessTolerance * size && std::abs(miss.y) <= FlatnessTolerance * size;
}

/// Whether each channel changes evenly across the quad, so that a colour between its corners is the same wherever the
/// quad is cut.
bool ChangesEvenly(Color32 lowerLeft, Color32 upperLeft, Color32 upperRight, Color32 lowerRight) {
    const auto even = [](int a, int b, int c, int d) { return std::abs(a + c - b - d) <= ColourTolerance; };
    return even(lowerLeft.r, upperLeft.r, upperRight.r, lowerRight.r) &&
           even(lowerLeft.g, upperLeft.g, upperRight.g, lowerRight.g) &&
           even(lowerLeft.b, upperLeft.b, upperRight.b, lowerRight.b) &&
           even(lowerLeft.a, upperLeft.a, upperRight.a, lowerRight.a);
}

} // namespace

CanvasVertex Blend(const CanvasVertex& from, const CanvasVertex& to, float fraction) {
    CanvasVertex vertex = from;
    vertex.position = glm::mix(from.position, to.position, fraction);
    vertex.uv = glm::mix(from.uv, to.uv, fraction);
    vertex.color = Lerp(from.color.ToColor(), to.color.ToColor(), fraction);
    return vertex;
}

void CanvasMesh::Clear() {
    _vertices.clear();
    _indices.clear();
}

int CanvasMesh::AddVertex(const CanvasVertex& vertex) {
    _vertices.push_back(vertex);
    return VertexCount() - 1;
}

void CanvasMesh::AddTriangle(int a, int b, int c) {
    for (const int index : {a, b, c}) {
        _indices.push_back(static_cast<std::uint32_t>(index));
    }
}

void CanvasMesh::AddQuad(const std::array<CanvasVertex, 4>& corners) {
    const int first = VertexCount();
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

std::span<CanvasVertex> CanvasMesh::Append(const CanvasMesh& other) {
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (const std::uint32_t index : other._indices) {
        _indices.push_back(first + index);
    }
    return Vertices().subspan(first);
}

void CanvasMesh::AddSprite(const Rect& area, const Rect& uv, Color32 color) {
    AddRectangle(area, uv, {.color = color});
}

void CanvasMesh::AddGlyph(const Rect& area, const Rect& uv, Color32 color, float threshold, float softness) {
    AddRectangle(area, uv, {.color = color, .paint = CanvasPaint::Glyph, .edge = {threshold, softness}});
}

void CanvasMesh::AddBox(const Rect& area, const RoundedBox& box, Color32 color) {
    const Vector2 half = area.Size() * 0.5f;
    const float largestRadius = std::min(half.x, half.y);
    if (largestRadius <= 0.f) {
        return;
    }
    const Vector4 shape{half, std::min(box.topRadius, largestRadius), std::min(box.bottomRadius, largestRadius)};
    const Rect quad = area.Expanded(box.softness + EdgeMargin);
    AddRectangle(quad, Rect::FromCenter({}, quad.Size()),
                 {.color = color, .paint = CanvasPaint::Box, .shape = shape, .edge = {box.stroke, box.softness}});
}

void CanvasMesh::AddArc(Vector2 center, float outerRadius, float thickness, float from, float sweep, Color32 color) {
    const Vector4 shape{outerRadius - thickness * 0.5f, 0.f, FromHeading(std::abs(sweep) * 0.5f)};
    const Vector2 size{2.f * (outerRadius + EdgeMargin)};
    AddRectangle(Rect::FromCenter(center, size), Rect::FromCenter({}, size),
                 {.color = color, .paint = CanvasPaint::Arc, .shape = shape, .edge = {thickness, 0.f}});
    for (CanvasVertex& corner : Vertices().last<4>()) {
        corner.uv = Rotated(corner.uv, -(from + sweep * 0.5f));
    }
}

Rect CanvasMesh::Extent() const {
    if (_vertices.empty()) {
        return {};
    }
    Vector2 min{_vertices.front().position};
    Vector2 max = min;
    for (const CanvasVertex& vertex : _vertices) {
        min = glm::min(min, Vector2{vertex.position});
        max = glm::max(max, Vector2{vertex.position});
    }
    return Rect::FromMinMax(min, max);
}

bool CanvasMesh::BandOfBorder(CanvasMesh& band) const {
    constexpr std::array<std::uint32_t, 6> QuadIndices{0, 1, 2, 2, 3, 0};
    if (_vertices.size() != QuadIndices.size() - 2 || !std::ranges::equal(_indices, QuadIndices)) {
        return false;
    }
    const auto& [lowerLeft, upperLeft, upperRight, lowerRight] =
        std::tie(_vertices[0], _vertices[1], _vertices[2], _vertices[3]);
    const float stroke = lowerLeft.edge.x;
    if (lowerLeft.paint != CanvasPaint::Box || stroke <= 0.f) {
        return false;
    }
    // What the corners would not carry into the cut: each vertex between them is a blend of position, offset and
    // colour.
    const auto alike = [&](const CanvasVertex& vertex) {
        return vertex.paint == lowerLeft.paint && vertex.shape == lowerLeft.shape && vertex.edge == lowerLeft.edge &&
               vertex.extra == lowerLeft.extra && vertex.shine == lowerLeft.shine;
    };
    if (!std::ranges::all_of(_vertices, alike) ||
        !IsParallelogram(lowerLeft.position, upperLeft.position, upperRight.position, lowerRight.position) ||
        !IsParallelogram(lowerLeft.uv, upperLeft.uv, upperRight.uv, lowerRight.uv) ||
        lowerLeft.position.z != upperRight.position.z || upperLeft.position.z != lowerRight.position.z ||
        !ChangesEvenly(lowerLeft.color, upperLeft.color, upperRight.color, lowerRight.color)) {
        return false;
    }
    // The offset from the box's centre runs along x from the left side to the right, and along y from the bottom up.
    const Vector2 across = lowerRight.uv - lowerLeft.uv;
    const Vector2 up = upperLeft.uv - lowerLeft.uv;
    if (across.y != 0.f || up.x != 0.f || across.x == 0.f || up.y == 0.f) {
        return false;
    }
    // Where the border's inner fade has ended. Between the corners of the top and the bottom, the edge nearest is one
    // of those two sides, so the middle may reach the fade's end there and stop short of the corners across; or the
    // other way round. The larger of the two is cut, so that a pill's middle, whose corners meet, is cut too. The fade
    // reaches as far as the softness, or a pixel.
    const Vector2 half{lowerLeft.shape.x, lowerLeft.shape.y};
    const float radius = std::max(lowerLeft.shape.z, lowerLeft.shape.w);
    const float fade = stroke + lowerLeft.edge.y + EdgeMargin;
    const float corner = std::max(fade, radius);
    const Vector2 wide{half.x - corner, half.y - fade};
    const Vector2 tall{half.x - fade, half.y - corner};
    const auto area = [](Vector2 size) { return size.x > 0.f && size.y > 0.f ? size.x * size.y : 0.f; };
    const Vector2 middle = area(wide) >= area(tall) ? wide : tall;
    if (area(middle) <= 0.f) {
        return false;
    }
    const auto cuts = [](float from, float length, float reach) {
        const float low = (-reach - from) / length;
        const float high = (reach - from) / length;
        return std::array{0.f, std::min(low, high), std::max(low, high), 1.f};
    };
    const std::array<float, 4> columns = cuts(lowerLeft.uv.x, across.x, middle.x);
    const std::array<float, 4> rows = cuts(lowerLeft.uv.y, up.y, middle.y);
    if (columns[1] <= 0.f || columns[2] >= 1.f || rows[1] <= 0.f || rows[2] >= 1.f ||
        (columns[2] - columns[1]) * (rows[2] - rows[1]) < LeastMiddleShare) {
        return false;
    }
    // A grid of four by four corners, whose cells share every edge whole, so that no pixel of a seam is left out or
    // drawn twice; its middle cell is left out.
    band.Clear();
    for (const float row : rows) {
        for (const float column : columns) {
            band.AddVertex(Blend(Blend(lowerLeft, lowerRight, column), Blend(upperLeft, upperRight, column), row));
        }
    }
    constexpr int Side = 4;
    for (int row = 0; row + 1 < Side; ++row) {
        for (int column = 0; column + 1 < Side; ++column) {
            if (row == 1 && column == 1) {
                continue;
            }
            const int below = row * Side + column;
            const int above = below + Side;
            band.AddTriangle(below, above, above + 1);
            band.AddTriangle(above + 1, below + 1, below);
        }
    }
    return true;
}

void CanvasMesh::AddRectangle(const Rect& area, const Rect& uv, CanvasVertex corner) {
    const auto at = [&](Vector2 fraction) {
        corner.position = Vector3{area.Min() + area.Size() * fraction, 0.f};
        corner.uv = uv.Min() + uv.Size() * fraction;
        return corner;
    };
    AddQuad({at({0.f, 0.f}), at({0.f, 1.f}), at({1.f, 1.f}), at({1.f, 0.f})});
}

} // namespace Corvel
