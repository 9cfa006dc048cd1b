/*
 * Gathers particle systems under one node and turns them into a single instance view. Tinted and
 * Plain share Add and differ only in the list that receives the system. Done comes last and once
 * per draft, since it moves the gathered parts out; the renderer and system lists stay readable
 * after it.
 */
#include "powers/paint/effects/PowerVfxDraft.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "features/devicetier/adapters/ParticleSystemAdapterView.h"

namespace Corvel {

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
    // "particles/drop" gives "drop". Without a slash, find returns npos, which wraps to 0 when 1
    // is added, so the whole name is kept.
    const std::string name = effect.sprite.substr(effect.sprite.find('/') + 1);
    const Handle<ParticleSystem> system =
        ParticleSystem::Build(_parts.TopLevel ? _parts.TopLevel->Owner() : _node, name, std::move(effect));
    system->Owner().Add<ParticleSystemAdapterView>(GameplayEffectTiers());
    _renderers.emplace_back(system->GetRenderer());
    _systems.push_back(system);
    // Later systems are built under the first one's node.
    if (!_parts.TopLevel) {
        _parts.TopLevel = system;
    }
    role.push_back(system);
    return *this;
}

} // namespace Corvel
