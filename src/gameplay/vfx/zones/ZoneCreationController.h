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

/// Sweeps a captured area in.
// TODO(gameplay/vfx): everything but what territory calls
class ZoneCreationController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    ZoneCreationData GenerateZoneCreationData(PointSpan /*trailPoints*/, PointSpan /*zoneCreatedPoints*/) const {
        return {};
    }
    Tween GetCreatedZoneAnimationTween(MeshRenderer& /*created*/, MeshRenderer& /*shadow*/, const ZoneCreationData&,
                                       Color /*shadowColor*/, Color /*zoneColor*/, const Handle<ZoneWallsView>&) {
        return {};
    }
};

} // namespace Corvel
