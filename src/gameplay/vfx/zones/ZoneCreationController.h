#pragma once

#include "core/services/IService.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class MeshRenderer;
class ZoneWallsView;

/// How a circle sweeps over a captured area. Without a stop radius there is no sweep.
struct ZoneCreationData {
    float StartRadius = 0.f;
    float StopRadius = 0.f;
    float Duration = 0.f;
    Vector2 Origin{};
    AnimationCurve Curve;
};

/// Reveals a captured area behind a circular front that comes from the side of the old zone.
class ZoneCreationController final : public Object, public IService {
public:
    struct Settings {
        /// Over the sweep: 0 is the boosted zone colour, 1 the zone's and 2 its shadow's.
        AnimationCurve ShadowColorCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        float Speed = 30.f;
        float MinDuration = 0.f;
        float MaxDuration = 10.f;
        float StartOffset = -2.f;
        AnimationCurve Curve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        float ColorBoost = 0.3f;
    };

    /// What the game plays with.
    static Settings TunedSettings();

    explicit ZoneCreationController(Settings settings) : _settings(std::move(settings)) {}

    void OnServiceInitialize() override {}

    /// Needs a trail of two points and an area of three.
    ZoneCreationData GenerateZoneCreationData(PointSpan trailPoints, PointSpan zoneCreatedPoints) const;
    /// However the tween ends, it hides the shadow and the walls. `created` must have a material of its own.
    Tween GetCreatedZoneAnimationTween(MeshRenderer& created, MeshRenderer& shadow, const ZoneCreationData& data,
                                       Color shadowColor, Color zoneColor, const Handle<ZoneWallsView>& walls);
    Color GetShadowColor(Color start, Color middle, Color end, float progress) const;

private:
    Settings _settings;
};

} // namespace Corvel
