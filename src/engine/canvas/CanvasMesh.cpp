#include "engine/canvas/CanvasMesh.h"

#include <algorithm>

namespace Corvel {
namespace {

/// Room around a shape for its anti-aliased edge: a pixel, down to a canvas drawn at a third of its size.
constexpr float EdgeMargin = 3.f;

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

void CanvasMesh::AddRectangle(const Rect& area, const Rect& uv, CanvasVertex corner) {
    const auto at = [&](Vector2 fraction) {
        corner.position = Vector3{area.Min() + area.Size() * fraction, 0.f};
        corner.uv = uv.Min() + uv.Size() * fraction;
        return corner;
    };
    AddQuad({at({0.f, 0.f}), at({0.f, 1.f}), at({1.f, 1.f}), at({1.f, 0.f})});
}

} // namespace Corvel
