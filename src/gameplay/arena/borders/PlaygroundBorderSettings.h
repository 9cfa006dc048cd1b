#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/runtime/UntilShutdown.h"

namespace Corvel {

/// The shape of the rim around the arena, be it the plain band or the tube of lights.
struct PlaygroundBorderSettings {
    static PlaygroundBorderSettings& Shared() { return Engine::UntilShutdown<PlaygroundBorderSettings>(); }

    /// Has the rims built again after a change.
    void UpdateBorder() const { OnRebuildRequested.Raise(); }

    Event<> OnRebuildRequested;

    /// The z of the whole rim.
    float FirstBorderHeight = 0.5f;
    /// Where the border faces sideways.
    float FirstBorderWidth = 0.8f;
    /// The share of that width which is left where it faces up or down.
    float PerspectiveScale = 0.8f;
    /// Texture rows: from x to y for the inner edge and from z to w for the outer, as it turns away from `Normal`.
    Vector4 Limits{0.f, 0.33f, 0.66f, 1.f};
    Vector3 Normal = Axis::Up;
};

} // namespace Corvel
