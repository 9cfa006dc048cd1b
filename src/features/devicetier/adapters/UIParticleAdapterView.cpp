/*
 * Applies tier settings to a particle image by rewriting its live effect from a full copy of the
 * effect taken at construction. Apply sets size and noise first, then takes one of three paths:
 * mute, absolute cached values, or scales of the baseline. All three end in the same burst writer,
 * which rounds counts. Since the baseline is never modified, tiers can be applied in any order.
 */
#include "features/devicetier/adapters/UIParticleAdapterView.h"

namespace Corvel {

ParticleTierSettings ParticleTierSettings::CaptureFrom(const ParticleImage& image) {
    // Rates that are ranges are captured by their upper end: 2 to 5 becomes a plain 5.
    const ParticleEffect& effect = image.Effect();
    const float rateOverLifetime = std::max(effect.rateOverLifetime, 0.f);
    return {.Enabled = image.IsEnabled(),
            .RateOverTimeScale = std::max(effect.rateOverTime.Max(), 0.f),
            .RateOverLifetimeScale = rateOverLifetime,
            .RateOverDistanceScale = std::max(effect.rateOverDistance.Max(), 0.f),
            .Bursts = effect.bursts,
            .StartSize = ParticleStartSize::Of(effect),
            .NoiseMode = effect.noise.enabled ? UIParticleNoiseMode::Enabled : UIParticleNoiseMode::Disabled,
            .HasCache = true,
            .CachedRateOverLifetime = rateOverLifetime};
}

UIParticleTierElement::UIParticleTierElement(ParticleImage& image) : _image(image), _baseline(image.Effect()) {}

void UIParticleTierElement::Apply(const Settings& settings) const {
    ParticleEffect& effect = _image->Effect();
    settings.StartSize.value_or(ParticleStartSize::Of(_baseline)).ApplyTo(effect);
    effect.noise.enabled = settings.NoiseMode == UIParticleNoiseMode::KeepAuthored
                               ? _baseline.noise.enabled
                               : settings.NoiseMode == UIParticleNoiseMode::Enabled;
    // Size and noise are already written at this point, so a muted image has them too.
    if (!settings.Enabled) {
        MuteEmission();
    } else if (settings.HasCache) {
        ApplyCache(settings);
    } else {
        ApplyScales(settings);
    }
}

void UIParticleTierElement::MuteEmission() const {
    // The settings bring no bursts, so the baseline's are scaled by 0 and all of them are dropped.
    ApplyScales(
        {.RateOverTimeScale = 0.f, .RateOverLifetimeScale = 0.f, .RateOverDistanceScale = 0.f, .BurstCountScale = 0.f});
    if (_image->IsPlaying()) {
        _image->StopAndClear(ParticleReach::Self);
    }
}

void UIParticleTierElement::RestoreAfterUnmute() const {
    // Default settings have factors of 1, which gives back the baseline rates. The bursts are then
    // assigned directly, because ApplyScales would round their counts and drop those below one.
    ApplyScales({});
    _image->Effect().bursts = _baseline.bursts;
    ParticleStartSize::Of(_baseline).ApplyTo(_image->Effect());
}

void UIParticleTierElement::ApplyCache(const Settings& settings) const {
    ParticleEffect& effect = _image->Effect();
    const float overLifetime = settings.RateOverLifetimeScale;
    effect.rateOverTime = std::max(settings.RateOverTimeScale, 0.f);
    effect.rateOverLifetime = std::max(overLifetime != 0.f ? overLifetime : settings.CachedRateOverLifetime, 0.f);
    effect.rateOverDistance = std::max(settings.RateOverDistanceScale, 0.f);
    // A scale of 1 still rounds: a count of 2.4 is written as 2.
    ApplyBurstsScaled(settings.Bursts, 1.f);
}

void UIParticleTierElement::ApplyScales(const Settings& settings) const {
    ParticleEffect& effect = _image->Effect();
    effect.rateOverTime = ScaleMinMaxCurve(_baseline.rateOverTime, settings.RateOverTimeScale);
    effect.rateOverLifetime = ScaleAmount(_baseline.rateOverLifetime, settings.RateOverLifetimeScale);
    effect.rateOverDistance = ScaleMinMaxCurve(_baseline.rateOverDistance, settings.RateOverDistanceScale);
    ApplyBurstsScaled(settings.Bursts.empty() ? _baseline.bursts : settings.Bursts, settings.BurstCountScale);
}

/// Counts become whole numbers, and a burst that is left with none is dropped.
void UIParticleTierElement::ApplyBurstsScaled(const std::vector<ParticleBurst>& bursts, float scale) const {
    // The list is cleared before `bursts` is read, so callers must not pass the image's own list.
    std::vector<ParticleBurst>& written = _image->Effect().bursts;
    written.clear();
    for (ParticleBurst burst : bursts) {
        // Both ends are rounded separately, and the upper one decides whether the burst stays. At
        // 0.6, a count of 1 to 4 becomes 0.6 to 2.4 and is written as 1 to 2.
        const float least = Math::Round(ScaleAmount(burst.count.Min(), scale));
        const float most = Math::Round(ScaleAmount(burst.count.Max(), scale));
        if (std::isfinite(most) && most >= 1.f) {
            burst.count = least == most ? MinMaxValue(most) : MinMaxValue(least, most);
            written.push_back(std::move(burst));
        }
    }
}

} // namespace Corvel
