/*
 * Moves, colours and measures a piece by rewriting its vertices in place. Colour and finish share
 * one vertex field, but each setter leaves the other's part alone, so they can run in either
 * order.
 */
#include "skins/generator/FigurePiece.h"

#include <algorithm>

namespace Corvel {

void FigurePiece::Transform(const Matrix4& transform) {
    const glm::mat3 axes(transform);
    // The inverse transpose keeps normals upright on the surface when the scale differs between
    // axes.
    const glm::mat3 normals = glm::transpose(glm::inverse(axes));
    for (FigureVertex& vertex : vertices) {
        vertex.position = MultiplyPoint(transform, vertex.position);
        vertex.normal = glm::normalize(normals * vertex.normal);
        vertex.sway = axes * vertex.sway;
        vertex.blink = axes * vertex.blink;
    }
    // A mirroring transform turns the triangles inside out. Reversing the whole list turns each
    // one back: 0 1 2 3 4 5 becomes 5 4 3 2 1 0.
    if (glm::determinant(axes) < 0.f) {
        std::ranges::reverse(indices);
    }
}

void FigurePiece::Paint(Color low, Color high) {
    const auto height = [](const FigureVertex& vertex) { return vertex.position.y; };
    // The piece needs at least one vertex here.
    const auto [lowest, highest] = std::ranges::minmax(vertices, {}, height);
    for (FigureVertex& vertex : vertices) {
        const Color32 color = Lerp(low, high, Math::InverseLerp(height(lowest), height(highest), height(vertex)));
        vertex.color = {color.r, color.g, color.b, vertex.color.a};
    }
    isPainted = true;
}

void FigurePiece::SetFinish(FigureFinish finish) {
    for (FigureVertex& vertex : vertices) {
        vertex.color.a = static_cast<std::uint8_t>(finish);
    }
}

float FigurePiece::Size() const {
    Vector3 low(Math::MaxFloat);
    Vector3 high(-Math::MaxFloat);
    for (const FigureVertex& vertex : vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    return std::max({high.x - low.x, high.y - low.y, high.z - low.z});
}

} // namespace Corvel
