#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace Corvel {

class MeshRenderer;

struct ZoneParticlesRequest {
    Handle<MeshRenderer> Surface;
    float Delay = 0.f;
    int PointCount = 0;
    float CapturedPercent01 = 0.f;
};

/// The paint that flies from a captured area.
// TODO(gameplay/vfx): everything but what the player calls
class PaintParticlesManager final : public Component {
public:
    static Ref<PaintParticlesManager> Build(Node& parent) {
        return parent.CreateChild("PaintParticlesManager").Add<PaintParticlesManager>();
    }

    void Init(Color) {}
    void Dispose() {}
    Task<> PlayZoneParticles(ZoneParticlesRequest, CancellationToken) { return {}; }
    Task<> PlayPumpTowerParticles(float /*radius*/, float /*capturedPercent01*/, CancellationToken) { return {}; }
};

} // namespace Corvel
