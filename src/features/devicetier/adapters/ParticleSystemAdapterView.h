#pragma once

#include "engine/particles/ParticleSystem.h"
#include "features/devicetier/adapters/DeviceTierTargetView.h"
#include "features/devicetier/adapters/TierScaling.h"

namespace Corvel {

enum class ParticleNoiseQuality { KeepAuthored, Disabled, Low, Medium, High };
enum class ParticleCullingMode { KeepAuthored, Automatic, PauseAndCatchup, Pause, AlwaysSimulate };

/// What one tier does to a particle system. As it stands, nothing.
struct ParticleSystemTierSettings {
    static ParticleSystemTierSettings CaptureFrom(const ParticleSystem& system);

    bool Enabled = true;
    float MaxParticlesScale = 1.f;
    float RateOverTimeScale = 1.f;
    float RateOverDistanceScale = 1.f;
    float BurstCountScale = 1.f;
    float BurstCycleScale = 1.f;
    float BurstProbabilityScale = 1.f;
    ParticleNoiseQuality NoiseQuality = ParticleNoiseQuality::KeepAuthored;
    ParticleCullingMode CullingMode = ParticleCullingMode::KeepAuthored;
    /// Absolute; empty keeps the system's own.
    std::optional<ParticleStartSize> StartSize{};
    std::vector<Handle<ParticleSystem>> MutedEmitters{};

    /// When set, the values below are written as they stand, and the scales above are not read.
    bool HasCache = false;
    int CachedMaxParticles = 0;
    MinMaxValue CachedRateOverTime{};
    MinMaxValue CachedRateOverDistance{};
    std::vector<ParticleBurst> CachedBursts{};
};

/// Writes tier settings into one particle system.
class ParticleSystemTierElement {
public:
    using Settings = ParticleSystemTierSettings;
    using Emitter = ParticleSystem;

    explicit ParticleSystemTierElement(ParticleSystem& system);

    const Handle<ParticleSystem>& Target() const { return _system; }
    void Apply(const Settings& settings) const;
    void MuteEmission() const;
    void RestoreAfterUnmute() const;

private:
    void ApplyScales(const Settings& settings) const;
    void ApplyNoise(ParticleNoiseQuality quality) const;

    Handle<ParticleSystem> _system;
    ParticleEffect _baseline;
};

/// `node.Add<ParticleSystemAdapterView>(ParticleSystemTiers{.Low = {.BurstCountScale = 0.5f}})`
using ParticleSystemAdapterView = DeviceTierTargetView<ParticleSystemTierElement>;
using ParticleSystemTiers = DeviceTierMap<ParticleSystemTierSettings>;

/// How the match's effects thin out on weaker devices. A factor above one half keeps a lone particle.
inline ParticleSystemTiers GameplayEffectTiers() {
    return {.Mid = {.MaxParticlesScale = 0.8f, .RateOverTimeScale = 0.8f, .BurstCountScale = 0.8f},
            .Low = {.MaxParticlesScale = 0.6f,
                    .RateOverTimeScale = 0.6f,
                    .RateOverDistanceScale = 0.6f,
                    .BurstCountScale = 0.6f,
                    .NoiseQuality = ParticleNoiseQuality::Disabled}};
}

} // namespace Corvel
