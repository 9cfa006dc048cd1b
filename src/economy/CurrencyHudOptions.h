#pragma once

#include "engine/animation/Gradient.h"
#include "engine/scene/Node.h"

#include <optional>

namespace Corvel {

/// How the header shows a change of a balance. As constructed, it shows it at once.
struct CurrencyHudOptions {
    static constexpr float DefaultDuration = 0.5f;

    bool animated = false;
    /// Of the count.
    float duration = 0.f;
    /// Before the particles start, or the chest opens.
    float delay = 0.f;
    /// In the world of the interface's camera. The origin stands for none.
    Vector3 particleStartPos{};
    Vector3 initialVelocity{};
    std::optional<Gradient> particleColor{};
    /// Where a stream of particles comes from, when they are no burst.
    Handle<Node> particleSource{};
    bool isBurst = false;
    /// 0 is the device tier's own limit.
    int maxParticleCount = 0;
    Action onParticleEnd{};

    static CurrencyHudOptions Default() { return {.duration = DefaultDuration, .isBurst = true}; }
    static CurrencyHudOptions NoAnimation() { return {}; }

    static CurrencyHudOptions BurstParticles(Vector3 sourcePosition, float delay = 0.f) {
        return {.animated = true,
                .duration = DefaultDuration,
                .delay = delay,
                .particleStartPos = sourcePosition,
                .isBurst = true};
    }

    static CurrencyHudOptions BurstParticles(const Node& source, float delay = 0.f) {
        return BurstParticles(source.Position(), delay);
    }
};

} // namespace Corvel
