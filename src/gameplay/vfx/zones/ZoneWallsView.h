#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Node.h"

namespace Corvel {

class Texture;

/// The sides of a zone.
// TODO(gameplay/vfx): everything but what territory calls
class ZoneWallsView final : public Component {
public:
    static Ref<ZoneWallsView> Build(Node& parent) { return parent.CreateChild("ZoneWallsView").Add<ZoneWallsView>(); }

    void Build(PointSpan /*points*/, const Bounds&) {}
    void ResetForReuse() {}
    void SetColor(Color) {}
    void SetInflation(float) {}
    void ShowMultiplierOverlay(Vector2 /*origin*/, const Ref<Texture>&) {}
    void SetMultiplierOverlayWave(float /*radius*/, float /*alpha*/) {}
    void HideMultiplierOverlay() {}
    void SetRenderQueue(int /*queue*/, int /*materialIndex*/) {}
};

} // namespace Corvel
