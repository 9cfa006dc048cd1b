/*
 * Fits a particle effect to a tier by rewriting the live effect, either with captured absolute
 * values or with scaled ones. Scaling starts from the baseline taken when the element is made, not
 * from the live values, so moving between tiers does not compound. Muting only closes the particle
 * cap, which unmuting reopens from the same baseline.
 */
#include "features/devicetier/adapters/ParticleSystemAdapterView.h"

namespace Corvel {
namespace {

// Both tier enumerations list the engine's values in the engine's order, from these on.
constexpr int FirstNoiseDetail = static_cast<int>(ParticleNoiseQuality::Low);
constexpr int FirstOffscreenMode = static_cast<int>(ParticleCullingMode::Automatic);

ParticleNoiseQuality QualityOf(const ParticleNoise& noise) {
    // The engine's detail 0 becomes Low and the rest follow by offset; Disabled comes from the
    // separate enabled flag.
    return noise.enabled ? static_cast<ParticleNoiseQuality>(FirstNoiseDetail + static_cast<int>(noise.detail))
                         : ParticleNoiseQuality::Disabled;
}

ParticleBurst ScaleBurst(ParticleBurst burst, const ParticleSystemTierSettings& settings) {
    burst.count = ScaleMinMaxCurve(burst.count, settings.BurstCountScale);
    burst.probability = Math::Clamp01(ScaleAmount(burst.probability, settings.BurstProbabilityScale));
    // A cycle count of 0 or less is not scaled and stays as authored.
    if (burst.cycles > 0) {
        burst.cycles = ScaleCount(burst.cycles, settings.BurstCycleScale, 1);
    }
    return burst;
}

} // namespace

ParticleSystemTierSettings ParticleSystemTierSettings::CaptureFrom(const ParticleSystem& system) {
    const ParticleEffect& effect = system.Effect();
    return {.Enabled = effect.emitting,
            .NoiseQuality = QualityOf(effect.noise),
            .CullingMode = static_cast<ParticleCullingMode>(FirstOffscreenMode + static_cast<int>(effect.offscreen)),
            .StartSize = ParticleStartSize::Of(effect),
            .HasCache = true,
            .CachedMaxParticles = effect.maxParticles,
            .CachedRateOverTime = effect.rateOverTime,
            .CachedRateOverDistance = effect.rateOverDistance,
            .CachedBursts = effect.bursts};
}

ParticleSystemTierElement::ParticleSystemTierElement(ParticleSystem& system)
    : _system(system), _baseline(system.Effect()) {}

void ParticleSystemTierElement::Apply(const Settings& settings) const {
    ParticleEffect& effect = _system->Effect();
    // Settings without a start size put the baseline's back, which undoes the size of an earlier
    // tier.
    settings.StartSize.value_or(ParticleStartSize::Of(_baseline)).ApplyTo(effect);
    effect.offscreen = settings.CullingMode == ParticleCullingMode::KeepAuthored
                           ? _baseline.offscreen
                           : static_cast<OffscreenMode>(static_cast<int>(settings.CullingMode) - FirstOffscreenMode);
    ApplyNoise(settings.NoiseQuality);
    if (settings.HasCache) {
        effect.maxParticles = std::max(settings.CachedMaxParticles, 0);
        effect.rateOverTime = settings.CachedRateOverTime;
        effect.rateOverDistance = settings.CachedRateOverDistance;
        effect.bursts = settings.CachedBursts;
    } else {
        ApplyScales(settings);
    }
    // Captured settings carry their own emitting state, so Enabled alone decides. Scaled settings
    // can silence an effect but cannot start one that was authored silent.
    effect.emitting = settings.Enabled && (settings.HasCache || _baseline.emitting);
    if (!effect.emitting && _system->IsPlaying()) {
        _system->StopAndClear();
    }
}

void ParticleSystemTierElement::MuteEmission() const {
    _system->Effect().maxParticles = 0;
}

void ParticleSystemTierElement::RestoreAfterUnmute() const {
    // This also runs for listed emitters that were never muted, so it writes only baseline values
    // and can be repeated.
    ParticleStartSize::Of(_baseline).ApplyTo(_system->Effect());
    _system->Effect().maxParticles = _baseline.maxParticles;
}

void ParticleSystemTierElement::ApplyScales(const Settings& settings) const {
    ParticleEffect& effect = _system->Effect();
    effect.maxParticles = ScaleCount(_baseline.maxParticles, settings.MaxParticlesScale);
    effect.rateOverTime = ScaleMinMaxCurve(_baseline.rateOverTime, settings.RateOverTimeScale);
    effect.rateOverDistance = ScaleMinMaxCurve(_baseline.rateOverDistance, settings.RateOverDistanceScale);
    // Bursts are appended below, so without this those of the previous tier would remain.
    effect.bursts.clear();
    for (const ParticleBurst& burst : _baseline.bursts) {
        effect.bursts.push_back(ScaleBurst(burst, settings));
    }
}

void ParticleSystemTierElement::ApplyNoise(ParticleNoiseQuality quality) const {
    const ParticleNoiseQuality wanted =
        quality == ParticleNoiseQuality::KeepAuthored ? QualityOf(_baseline.noise) : quality;
    ParticleNoise& noise = _system->Effect().noise;
    noise.enabled = wanted != ParticleNoiseQuality::Disabled;
    // Disabled has no matching detail to compute, so the authored one is put back.
    noise.detail =
        noise.enabled ? static_cast<NoiseDetail>(static_cast<int>(wanted) - FirstNoiseDetail) : _baseline.noise.detail;
}

} // namespace Corvel
