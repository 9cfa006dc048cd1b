#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Node.h"

namespace Corvel {

class Texture;

/// The bevel around a zone's top.
// TODO(gameplay/vfx): everything but what territory calls
class SmoothZoneBorderView final : public Component {
public:
    static Ref<SmoothZoneBorderView> Build(Node& parent) {
        return parent.CreateChild("SmoothZoneBorderView").Add<SmoothZoneBorderView>();
    }

    void Build(PointSpan /*points*/, const Bounds&) {}
    void ResetForReuse() {}
    void SetColor(Color) {}
    void SetInflation(float) {}
    void ShowMultiplierOverlay(Vector2 /*origin*/, const Ref<Texture>&) {}
    void SetMultiplierOverlayWave(float /*radius*/, float /*alpha*/) {}
    void HideMultiplierOverlay() {}
    void SetStencilRef(int) {}
};

} // namespace Corvel
