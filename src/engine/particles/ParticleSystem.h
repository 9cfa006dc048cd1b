#pragma once

#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSurface.h"

namespace Corvel {

class MeshRenderer;
class ParticleForceField;
class ParticleRenderer;
class Renderer;

/// A particle effect in the world, drawn in one draw by a `ParticleRenderer` on the same node.
class ParticleSystem final : public ParticleEmitter {
public:
    /// On a new child of `parent`.
    static Handle<ParticleSystem> Build(Node& parent, std::string name, ParticleEffect effect);

    explicit ParticleSystem(ParticleEffect effect = {}) : ParticleEmitter(std::move(effect)) {}

    /// For sorting, materials and stencil settings.
    Renderer& GetRenderer();

    /// The mesh that a `Surface` shape emits from, as it is at the moment of each birth.
    void SetSurface(Handle<MeshRenderer> surface) { _surfaceRenderer = std::move(surface); }

private:
    void OnWake() override;
    void Describe(ParticleFrame& frame) override;
    float SecondsToSimulate(float frameSeconds) override;
    void OnParticlesChanged() override;
    /// Its renderer follows only how many particles there are, and builds its mesh anew for every draw.
    void OnParticlesHeld() override {}

    bool PausesOffscreen() const;
    const ParticleSurface& ReadSurface();

    Handle<ParticleRenderer> _renderer;
    Handle<ParticleForceField> _forceField;
    Handle<MeshRenderer> _surfaceRenderer;
    ParticleSurface _surface;
    bool _isSurfaceRead = false;
    float _unseenSeconds = 0.f;
    float _missedSeconds = 0.f;
};

} // namespace Corvel
