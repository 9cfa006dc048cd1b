#pragma once

#include "powers/shock/ShockWavePower.h"

namespace Corvel {

/// The shock wave's configuration, with a ring of flame for its look.
struct FireWaveViewConfig : ShockWavePowerViewConfig {
    FireWaveViewConfig() { shockWaveView = "Powers/FireWave"; }
};

/// The shock wave burning: its ring's kills are the fire wave's, and the power stays on for the whole active
/// duration while the wave runs its own course.
class FireWavePower final : public ShockWavePower {
public:
    using ViewConfigType = FireWaveViewConfig;

    PowerType Type() const override { return PowerType::FireWave; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
    DeathReason GetDeathReason() const override { return DeathReason::fire_wave_power; }
};

} // namespace Corvel
