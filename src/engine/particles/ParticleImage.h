#pragma once

#include "engine/particles/ParticleEmitter.h"

namespace Corvel {

class Graphic;

/// A particle effect on a canvas, in canvas units. It is drawn in tree order, faded by groups and cut by masks like any
/// graphic, and unless it is additive it joins the canvas's batch. Its node must have no other graphic.
class ParticleImage final : public ParticleEmitter {
public:
    /// On a new child of `parent`.
    static Handle<ParticleImage> Build(Node& parent, std::string name, ParticleEffect effect);

    explicit ParticleImage(ParticleEffect effect = {}) : ParticleEmitter(std::move(effect)) {}

    /// Its colour tints every particle.
    Graphic& GetGraphic();

private:
    void OnWake() override { GetGraphic(); }
    const Node* WorldNode() const override;
    void OnParticlesChanged() override;

    Handle<Graphic> _graphic;
};

} // namespace Corvel
