/*
 * Multiplies each vertex's colour by a blend of two colours, picked by its place along the
 * direction.
 */
#include "engine/canvas/effects/GradientEffect.h"

namespace Corvel {

void GradientEffect::ModifyMesh(CanvasMesh& mesh) {
    for (CanvasVertex& vertex : mesh.Vertices()) {
        vertex.color =
            vertex.color.ToColor() * Lerp(_first, _second, FractionAlong(_degrees, Vector2{vertex.position}));
    }
}

} // namespace Corvel
