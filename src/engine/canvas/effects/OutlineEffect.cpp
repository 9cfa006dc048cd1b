/*
 * Puts shifted copies of the mesh in one colour around a circle, then the original last, so that
 * it covers them.
 */
#include "engine/canvas/effects/OutlineEffect.h"

namespace Corvel {
namespace {

constexpr int OutlineCopies = 12;

} // namespace

void OutlineEffect::ModifyMesh(CanvasMesh& mesh) {
    _original = mesh;
    mesh.Clear();
    // With no width every copy would land on the same offset, so one is enough.
    const int copies = _width > 0.f ? OutlineCopies : 1;
    for (int i = 0; i < copies; ++i) {
        AddSilhouette(mesh, _offset + _width * FromHeading(360.f * static_cast<float>(i) / OutlineCopies));
    }
    mesh.Append(_original);
}

void OutlineEffect::AddSilhouette(CanvasMesh& mesh, Vector2 offset) const {
    for (CanvasVertex& vertex : mesh.Append(_original)) {
        vertex.position += Vector3{offset, 0.f};
        // Keeps the graphic's own fade: an outline alpha of 0.5 over a vertex alpha of 0.5 gives
        // 0.25.
        vertex.color = _color.WithAlpha(_color.a * vertex.color.ToColor().a);
        vertex.shine = Vector2{0.f};
        if (vertex.paint == CanvasPaint::Sprite) {
            vertex.paint = CanvasPaint::Silhouette;
        }
    }
}

} // namespace Corvel
