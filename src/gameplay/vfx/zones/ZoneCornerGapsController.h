#pragma once

#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/object/Object.h"
#include "engine/render/RenderState.h"

namespace Corvel {

class Mesh;

/// Closes the gaps between a zone's top and its underside.
// TODO(gameplay/vfx): everything but what territory calls
class ZoneCornerGapsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsFeatureEnabled() const { return false; }
    CompareFunction PlayerZoneShadowZTest() const { return CompareFunction::Always; }
    bool TryBuildSaggedShadowMesh(PointSpan /*outline*/, const Mesh& /*source*/, Mesh& /*target*/, Vector2 /*up*/) {
        return false;
    }
};

} // namespace Corvel
