/*
 * Leans a label quad by quad: the finished mesh is walked four vertices at a time, in the order of
 * QuadCorner, and each quad is sheared about its own pivot.
 */
#include "utils/timeline/ShearText.h"

namespace Corvel {
namespace {

enum QuadCorner { LowerLeft, UpperLeft, UpperRight, LowerRight, CornerCount };

Vector2 SizeOf(std::span<const CanvasVertex> quad) {
    return {quad[UpperRight].position.x - quad[UpperLeft].position.x,
            quad[UpperLeft].position.y - quad[LowerLeft].position.y};
}

} // namespace

Vector2 ShearText::TextSize() {
    const auto vertices = CurrentMesh().Vertices();
    return vertices.empty() ? Vector2{} : SizeOf(vertices) * Vector2(1.f, -1.f);
}

void ShearText::BuildMesh(CanvasMesh& mesh) {
    Label::BuildMesh(mesh);
    for (auto rest = mesh.Vertices(); rest.size() >= CornerCount; rest = rest.subspan(CornerCount)) {
        const Vector2 size = SizeOf(rest);
        // Quads without width or height are skipped, since the size is a divisor below.
        if (size.x == 0.f || size.y == 0.f) {
            continue;
        }
        const Vector2 pivot = ToVector2(rest[LowerLeft].position) + size * _shearPivot;
        for (CanvasVertex& vertex : rest.first(CornerCount)) {
            // Taken before the vertex moves, so neither axis sees the other's shift. In a quad 20
            // high with its pivot at the bottom, a shear.x of 4 moves the upper corners by 4.
            const Vector2 share = (ToVector2(vertex.position) - pivot) / size;
            vertex.position += Vector3(_shear.x * share.y, _shear.y * share.x, 0.f);
        }
    }
}

} // namespace Corvel
