/*
 * Rebuilds a trail from the points of a polyline, replacing what the trail held before.
 */
#include "gameplay/vfx/trails/LineRendererToProceduralLineRenderer.h"

#include "core/logging/VandorLogger.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/trails/ProceduralLineRenderer.h"

namespace Corvel {

void LineRendererToProceduralLineRenderer::CopyPointsToProceduralLineRenderer() {
    if (!_trail) {
        VandorLogger::LogError("ProceduralLineRenderer reference is not assigned.", LogCategory::General, this);
        return;
    }
    if (!_line) {
        _line = Owner().Get<LineRenderer>();
    }
    _trail->Clear();
    for (const Vector3 position : _line->Positions()) {
        // Local points are brought into world space before they are flattened to two dimensions;
        // doing it afterwards would lose the effect of their z under a rotated node.
        _trail->Append(ToVector2(_line->UsesWorldSpace() ? position : _line->Owner().TransformPoint(position)));
    }
}

} // namespace Corvel
