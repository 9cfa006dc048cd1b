#pragma once

#include "engine/particles/ParticleImage.h"
#include "features/devicetier/adapters/DeviceTierTargetView.h"
#include "features/devicetier/adapters/TierScaling.h"

namespace Corvel {

enum class UIParticleNoiseMode { KeepAuthored, Disabled, Enabled };

/// What one tier does to a particle image. As it stands, nothing.
struct ParticleTierSettings {
    static ParticleTierSettings CaptureFrom(const ParticleImage& image);

    /// Off mutes the image.
    bool Enabled = true;
    float RateOverTimeScale = 1.f;
    float RateOverLifetimeScale = 1.f;
    float RateOverDistanceScale = 1.f;
    float BurstCountScale = 1.f;
    /// When there are any, these are scaled in place of the image's own.
    std::vector<ParticleBurst> Bursts{};
    /// Absolute; empty keeps the image's own.
    std::optional<ParticleStartSize> StartSize{};
    UIParticleNoiseMode NoiseMode = UIParticleNoiseMode::KeepAuthored;
    std::vector<Handle<ParticleImage>> MutedEmitters{};

    /// When set, the three rate scales are the rates themselves, and `Bursts` is written as it stands.
    bool HasCache = false;
    /// Stands in for a `RateOverLifetimeScale` of 0.
    float CachedRateOverLifetime = 0.f;
};

/// Writes tier settings into one particle image.
class UIParticleTierElement {
public:
    using Settings = ParticleTierSettings;
    using Emitter = ParticleImage;

    explicit UIParticleTierElement(ParticleImage& image);

    const Handle<ParticleImage>& Target() const { return _image; }
    void Apply(const Settings& settings) const;
    void MuteEmission() const;
    void RestoreAfterUnmute() const;

private:
    void ApplyCache(const Settings& settings) const;
    void ApplyScales(const Settings& settings) const;
    void ApplyBurstsScaled(const std::vector<ParticleBurst>& bursts, float scale) const;

    Handle<ParticleImage> _image;
    ParticleEffect _baseline;
};

using UIParticleAdapterView = DeviceTierTargetView<UIParticleTierElement>;
using UIParticleTiers = DeviceTierMap<ParticleTierSettings>;

} // namespace Corvel
