/*
 * Passes the scroll speed and a phase offset to the shader in the `extra` values of every vertex.
 * Both stay constant between changes of speed.
 */
#include "ui/effects/UIScrollEffect.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Material.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

namespace Corvel {

void UIScrollEffect::SetScrollSpeed(Vector2 newSpeed) {
    if (!Approximately(newSpeed, _activeSpeed)) {
        // Keeps speed * time + offset the same at the moment of the change. Going from 2 to 3 at
        // time 10 adds (2 - 3) * 10 = -10, and 30 - 10 is still 20. It needs the old speed, so it
        // runs before the speed is replaced.
        _phaseOffset += (_activeSpeed - newSpeed) * Time::Now();
        SetEffectValue(_activeSpeed, newSpeed);
    }
}

void UIScrollEffect::ModifyMesh(CanvasMesh& mesh) {
    for (CanvasVertex& vertex : mesh.Vertices()) {
        vertex.extra = {_activeSpeed, _phaseOffset};
    }
}

void UIScrollEffect::OnEnable() {
    MeshEffect::OnEnable();
    const auto graphic = Owner().Get<Graphic>();
    if (!graphic || !graphic->GetMaterial() || graphic->GetMaterial()->GetShader()->Name() != ScrollShaderName) {
        VandorLogger::LogWarning(
            fmt::format("[UIScrollEffect] Graphic material must be assigned and use shader '{}'.", ScrollShaderName),
            LogCategory::Assets, this);
    }
}

} // namespace Corvel
