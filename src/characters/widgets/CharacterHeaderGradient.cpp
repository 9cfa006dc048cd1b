/*
 * Recolours a graphic's mesh by each vertex's place across its width. SetGradient and SetOffset
 * store the parameters, and ModifyMesh samples ColorAt with them. A plain quad is first cut into
 * columns, since colours are interpolated between vertices and its four corners could not show
 * inner keys.
 */
#include "characters/widgets/CharacterHeaderGradient.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvel {

void CharacterHeaderGradient::SetGradient(Gradient gradient, Wrap wrap, float scale, bool blend) {
    _gradient = std::move(gradient);
    _wrap = wrap;
    _scale = scale;
    _blend = blend;
    SetMeshDirty();
}

Color CharacterHeaderGradient::ColorAt(float along) const {
    // Offset -1 adds nothing and offset 1 adds a whole period. A scale of 2 spreads the ramp about
    // the middle, so at offset -1 the edges read times 0.25 and 0.75.
    float time = (along - 0.5f) / std::max(_scale, 0.001f) + 0.5f + _offset * 0.5f + 0.5f;
    time = _wrap == Wrap::Repeat ? time - std::floor(time) : std::clamp(time, 0.f, 1.f);
    return _gradient.Evaluate(time);
}

void CharacterHeaderGradient::ModifyMesh(CanvasMesh& mesh) {
    const Rect area = mesh.Extent();
    if (area.Size().x <= 0.f) {
        return;
    }
    // Only whole quads are cut: a rounded box is one, which is all that a header draws.
    if (mesh.VertexCount() == 4) {
        std::array<CanvasVertex, 4> corners;
        std::ranges::copy(mesh.Vertices(), corners.begin());
        const auto& [lowerLeft, upperLeft, upperRight, lowerRight] = corners;
        mesh.Clear();
        for (int column = 0; column <= Slices; ++column) {
            const float at = static_cast<float>(column) / Slices;
            const int top = mesh.AddVertex(Blend(upperLeft, upperRight, at));
            const int bottom = mesh.AddVertex(Blend(lowerLeft, lowerRight, at));
            if (column > 0) {
                // Each column adds two vertices, so an index less 2 is the same edge of the column
                // before.
                mesh.AddTriangle(bottom - 2, top - 2, top);
                mesh.AddTriangle(top, bottom, bottom - 2);
            }
        }
    }
    for (CanvasVertex& vertex : mesh.Vertices()) {
        const float along = (vertex.position.x - area.Min().x) / area.Size().x;
        const Color key = ColorAt(along);
        // Without blending, the key replaces the colour but the graphic's own alpha still counts.
        vertex.color = _blend ? vertex.color.ToColor() * key : key.WithAlpha(key.a * vertex.color.ToColor().a);
    }
}

} // namespace Corvel
