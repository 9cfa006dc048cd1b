#include "powers/paint/effects/PowerVfxDraft.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/devicetier/adapters/ParticleSystemAdapterView.h"
#include "gameplay/GroundRendering.h"

namespace Corvel {

namespace {

/// Paint that lies on the ground, over the zones and under the characters.
struct FlatPaintMaterial {
    FlatPaintMaterial() {
        Material->SetQueue(GroundQueue::Splashes);
        Material->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    Ref<Corvel::Material> Material = Material::Create("sprite");
};

} // namespace

PowerVfxDraft::PowerVfxDraft(Node& parent, std::string name) : _node(parent.CreateChild(std::move(name))) {}

PowerVfxDraft& PowerVfxDraft::Tinted(ParticleEffect effect) {
    return Add(_parts.MainParticles, std::move(effect));
}

PowerVfxDraft& PowerVfxDraft::Plain(ParticleEffect effect) {
    return Add(_parts.FixedParticles, std::move(effect));
}

Handle<PlayerVfxInstanceView> PowerVfxDraft::Done() {
    return _node.Add<PlayerVfxInstanceView>(std::move(_parts));
}

PowerVfxDraft& PowerVfxDraft::Add(VfxParts::Particles& role, ParticleEffect effect) {
    // Played by the power, not by waking up.
    effect.playOnEnable = effect.loop;
    const bool isFlat = effect.facing == ParticleFacing::Flat;
    const std::string name = effect.sprite.substr(effect.sprite.find('/') + 1);
    const Handle<ParticleSystem> system =
        ParticleSystem::Build(_parts.TopLevel ? _parts.TopLevel->Owner() : _node, name, std::move(effect));
    system->Owner().Add<ParticleSystemAdapterView>(GameplayEffectTiers());
    if (isFlat) {
        system->GetRenderer().SetMaterial(Engine::UntilShutdown<FlatPaintMaterial>().Material);
    }
    _renderers.emplace_back(system->GetRenderer());
    _systems.push_back(system);
    if (!_parts.TopLevel) {
        _parts.TopLevel = system;
    }
    role.push_back(system);
    return *this;
}

} // namespace Corvel
