#pragma once

#include "engine/particles/ParticleEffect.h"
#include "ui/kit/Theme.h"

#include <string>
#include <utility>

namespace Corvel::Kit {

/// What changes between the canvas's bursts: the sprites, how many, where they start and how they fly.
struct BurstLook {
    std::string sprite = "particles/spark";
    int count = 24;
    /// Of the ring that the sprites are thrown out of.
    float radius = 120.f;
    MinMaxValue lifetime{0.8f, 1.4f};
    MinMaxValue speed{300.f, 750.f};
    MinMaxValue size{30.f, 70.f};
    ParticleColor color = ParticleColor(Theme::Gold);
    float drag = 2.4f;
};

/// A burst over the canvas for a moment worth marking: played when asked, in unscaled time, its sprites turned any way,
/// spinning as they fly out of the ring and fading as they go.
ParticleEffect Burst(BurstLook look);

} // namespace Corvel::Kit
