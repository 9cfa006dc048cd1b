/*
 * Copies a trail's present values into tier settings, and writes settings back to the trail. Every
 * Apply computes from the baseline captured at construction, not from the trail's current values,
 * so switching tiers repeatedly does not compound the factors.
 */
#include "features/devicetier/adapters/TrailRendererAdapterView.h"

#include "features/devicetier/adapters/TierScaling.h"

namespace Corvel {

TrailRendererTierSettings TrailRendererTierSettings::CaptureFrom(const TrailRenderer& trail) {
    return {.Enabled = trail.IsEmitting(),
            .TimeScale = trail.Lifetime(),
            .WidthScale = trail.WidthMultiplier(),
            .MinVertexDistanceScale = trail.MinVertexDistance(),
            .CornerVerticesScale = static_cast<float>(trail.CornerVertices()),
            .CapVerticesScale = static_cast<float>(trail.CapVertices()),
            .HasCache = true,
            .WidthCurve = trail.WidthCurve()};
}

void TrailRendererTierElement::Apply(const Settings& settings) const {
    // Absolute values are scales of a baseline of ones.
    const Settings ones;
    // With a cache, a captured lifetime of 0.35 is written as 1 * 0.35. Without one, a baseline of
    // 5 corner vertices at 0.5 gives 2.5, rounded to 2.
    const Settings& baseline = settings.HasCache ? ones : _baseline;
    _trail->SetLifetime(ScaleAmount(baseline.TimeScale, settings.TimeScale));
    _trail->SetWidthMultiplier(ScaleAmount(baseline.WidthScale, settings.WidthScale));
    _trail->SetMinVertexDistance(ScaleAmount(baseline.MinVertexDistanceScale, settings.MinVertexDistanceScale));
    _trail->SetCornerVertices(ScaleCount(static_cast<int>(baseline.CornerVerticesScale), settings.CornerVerticesScale));
    _trail->SetCapVertices(ScaleCount(static_cast<int>(baseline.CapVerticesScale), settings.CapVerticesScale));
    // Without a cache, a trail that was not emitting when captured stays off whatever the tier
    // says.
    _trail->SetEmitting(baseline.Enabled && settings.Enabled);
    if (settings.HasCache && !settings.WidthCurve.IsEmpty()) {
        _trail->SetWidthCurve(settings.WidthCurve);
    }
}

void TrailRendererTierElement::MuteEmission() const {
    _trail->SetEmitting(false);
    _trail->SetLifetime(0.f);
}

// Puts back only the two values that muting changes, unscaled: a tier's TimeScale takes effect
// again with the next Apply.
void TrailRendererTierElement::RestoreAfterUnmute() const {
    _trail->SetEmitting(_baseline.Enabled);
    _trail->SetLifetime(_baseline.TimeScale);
}

} // namespace Corvel
