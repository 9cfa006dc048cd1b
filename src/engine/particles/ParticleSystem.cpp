#include "engine/particles/ParticleSystem.h"

#include "engine/particles/ParticleForceField.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"

#include <utility>

namespace Corvel {

Handle<ParticleSystem> ParticleSystem::Build(Node& parent, std::string name, ParticleEffect effect) {
    return parent.CreateChild(std::move(name)).Add<ParticleSystem>(std::move(effect));
}

Renderer& ParticleSystem::GetRenderer() {
    if (!_renderer) {
        _renderer = Owner().Add<ParticleRenderer>(*this);
    }
    return *_renderer;
}

void ParticleSystem::OnWake() {
    GetRenderer();
    _forceField = Owner().GetInChildren<ParticleForceField>(Search::IncludeInactive);
}

void ParticleSystem::Describe(ParticleFrame& frame) {
    if (_forceField && _forceField->IsActiveAndEnabled()) {
        frame.pull = {ToSpace(_forceField->Owner().Position()), _forceField->Gravity(), _forceField->Range()};
    }
    // Most steps give birth to nothing, and a zone's mesh is large: it is read only when it is asked for.
    _isSurfaceRead = false;
    frame.surface = [this]() -> const ParticleSurface& { return ReadSurface(); };
}

float ParticleSystem::SecondsToSimulate(float frameSeconds) {
    const bool isUnseen = PausesOffscreen() && ParticleCount() > 0 && !GetRenderer().IsVisible();
    _unseenSeconds = isUnseen ? _unseenSeconds + frameSeconds : 0.f;
    // It rests only after a whole life out of sight: snow is born above the picture, and has yet to fall into it. Most
    // are in sight, and need not look at how long their particles live.
    const ParticleEffect& effect = std::as_const(*this).Effect();
    if (!isUnseen || _unseenSeconds <= effect.lifetime.Max()) {
        return frameSeconds + std::exchange(_missedSeconds, 0.f);
    }
    if (effect.offscreen == OffscreenMode::PauseAndCatchUp) {
        _missedSeconds = std::min(_missedSeconds + frameSeconds, effect.duration + effect.lifetime.Max());
    }
    return 0.f;
}

void ParticleSystem::OnParticlesChanged() {
    if (_renderer) {
        _renderer->FollowParticleCount();
    }
}

bool ParticleSystem::PausesOffscreen() const {
    const ParticleEffect& effect = Effect();
    // Particles that stay behind say nothing of whether their emitter has come into view.
    if (effect.offscreen == OffscreenMode::AlwaysSimulate || effect.space == ParticleSpace::World) {
        return false;
    }
    return effect.offscreen != OffscreenMode::Automatic || (effect.loop && IsEmitting());
}

const ParticleSurface& ParticleSystem::ReadSurface() {
    if (std::exchange(_isSurfaceRead, true)) {
        return _surface;
    }
    _surface.Clear();
    if (!_surfaceRenderer || !_surfaceRenderer->GetMesh()) {
        return _surface;
    }
    const Mesh& mesh = *_surfaceRenderer->GetMesh();
    const Node& node = _surfaceRenderer->Owner();
    const auto indices = mesh.Indices();
    const auto corner = [&](std::size_t i) {
        return ToSpace(node.TransformPoint(mesh.Position(static_cast<int>(indices[i]))));
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        _surface.AddTriangle(corner(i), corner(i + 1), corner(i + 2));
    }
    return _surface;
}

} // namespace Corvel
