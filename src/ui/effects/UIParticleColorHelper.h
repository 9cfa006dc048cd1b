#pragma once

#include "engine/particles/ParticleEmitter.h"

#include <vector>

namespace Corvel {

/// An emitter, and how its colour differs from that of the one before it.
struct UIParticleColor {
    Handle<ParticleEmitter> UIParticle;
    Color Delta = Colors::Clear;
};

/// Tints several emitters at once, in shades of one colour.
class UIParticleColorHelper final : public Component {
public:
    std::vector<UIParticleColor> ParticleColors;

    void SetColor(Color color) const {
        for (const UIParticleColor& entry : ParticleColors) {
            color = color + entry.Delta;
            entry.UIParticle->Effect().color = color;
        }
    }
};

} // namespace Corvel
