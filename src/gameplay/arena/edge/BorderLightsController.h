#pragma once

#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Lights the arena's edge.
// TODO(gameplay/arena): everything but what territory calls
class BorderLightsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsFeatureEnabled() const { return false; }
    void CreateTubeBorder(PointSpan /*points*/) {}
};

} // namespace Corvel
