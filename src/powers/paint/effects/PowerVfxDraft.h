#pragma once

#include "engine/particles/ParticleEffect.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

#include <string>
#include <vector>

namespace Corvel {

class Renderer;

/// Stacks particle systems into one effect of a power, under a node of its own; the first is its top level.
class PowerVfxDraft {
public:
    PowerVfxDraft(Node& parent, std::string name);

    /// In the owner's colour.
    PowerVfxDraft& Tinted(ParticleEffect effect);
    /// White, whoever the owner is.
    PowerVfxDraft& Plain(ParticleEffect effect);

    /// Adds the effect's component to its node.
    Handle<PlayerVfxInstanceView> Done();

    Node& GetNode() const { return _node; }
    const std::vector<Handle<Renderer>>& Renderers() const { return _renderers; }
    const std::vector<Handle<ParticleSystem>>& Systems() const { return _systems; }

private:
    PowerVfxDraft& Add(VfxParts::Particles& role, ParticleEffect effect);

    Node& _node;
    VfxParts _parts;
    std::vector<Handle<Renderer>> _renderers;
    std::vector<Handle<ParticleSystem>> _systems;
};

} // namespace Corvel
