#pragma once

#include "engine/render/renderers/TrailRenderer.h"
#include "features/devicetier/adapters/DeviceTierTargetView.h"

namespace Corvel {

/// What one tier does to a trail. As it stands, nothing.
struct TrailRendererTierSettings {
    static TrailRendererTierSettings CaptureFrom(const TrailRenderer& trail);

    bool Enabled = true;
    float TimeScale = 1.f;
    float WidthScale = 1.f;
    float MinVertexDistanceScale = 1.f;
    float CornerVerticesScale = 1.f;
    float CapVerticesScale = 1.f;
    std::vector<Handle<TrailRenderer>> MutedEmitters{};

    /// When set, the scales are the values themselves, and `WidthCurve` is written if it has keys.
    bool HasCache = false;
    AnimationCurve WidthCurve{};
};

/// Writes tier settings into one trail.
class TrailRendererTierElement {
public:
    using Settings = TrailRendererTierSettings;
    using Emitter = TrailRenderer;

    explicit TrailRendererTierElement(TrailRenderer& trail) : _trail(trail), _baseline(Settings::CaptureFrom(trail)) {}

    const Handle<TrailRenderer>& Target() const { return _trail; }
    void Apply(const Settings& settings) const;
    void MuteEmission() const;
    void RestoreAfterUnmute() const;

private:
    Handle<TrailRenderer> _trail;
    Settings _baseline;
};

using TrailRendererAdapterView = DeviceTierTargetView<TrailRendererTierElement>;
using TrailRendererTiers = DeviceTierMap<TrailRendererTierSettings>;

} // namespace Corvel
