#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/animation/Gradient.h"
#include "engine/math/Vector.h"

#include <string_view>
#include <vector>

namespace Corvel {

class AbsorptionParticlesController;
class MeshRenderer;
class PaintParticlesPool;
class ParticleSystem;

struct ZoneParticlesRequest {
    /// The captured area, from which the paint rises.
    Handle<MeshRenderer> Surface;
    float Delay = 0.f;
    /// Stands in for the mesh's own when it is 1 or more.
    int OverrideVertexCount = -1;
    /// The share of the arena that was captured.
    float CapturedPercent01 = -1.f;
};

/// Throws up paint in one player's colour from whatever that player captures.
class PaintParticlesManager final : public VandorBehaviour {
public:
    static Ref<PaintParticlesManager> Build(Node& parent);

    void Init(Color color);
    /// A very small area gets no burst.
    Task<> PlayZoneParticles(ZoneParticlesRequest request, CancellationToken token);
    void PlayPumpTowerParticles(float colorPumpRadius, float capturedPercent01);
    /// Gives back the bursts that are playing. The manager can be used again.
    void Dispose();

private:
    struct Burst {
        Handle<ParticleSystem> System;
        std::string_view Variant;
    };

    struct Launch {
        /// Used unless the paint is absorbed, in which case the captured share decides.
        int Count = 0;
        float CapturedPercent01 = 0.f;
        Vector3 Centroid{};
        float Delay = 0.f;
    };

    void OnUpdate() override;
    void OnRelease() override { Dispose(); }

    /// Empty, and logged, when the pool has none.
    Handle<ParticleSystem> TakeSystem();
    Handle<AbsorptionParticlesController> ActiveAbsorption() const;
    void PlayPaintParticles(ParticleSystem& system, const Launch& launch);
    void StartPull(ParticleSystem& system, float delay) const;

    Gradient _paintGradient;
    std::vector<Burst> _bursts;
    CachedService<PaintParticlesPool> _pool;
    CachedService<AbsorptionParticlesController> _absorption;
};

} // namespace Corvel
