/*
 * Narrows the context's clip to the padded rectangle and sets its corner radius and softness.
 */
#include "engine/canvas/effects/RectMask.h"

#include "engine/canvas/draw/CanvasItem.h"

namespace Corvel {

void RectMask::Affect(CanvasContext& context) const {
    // The length of the matrix's first column is its x scale.
    const float scale = glm::length(Vector3{context.matrix[0]});
    context.ClipTo(_padding.Shrink(GetRect()));
    context.clipRadius = _cornerRadius * scale;
    context.clipSoftness = _softness * scale;
}

} // namespace Corvel
