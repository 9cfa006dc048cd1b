#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The bursts of deaths and cut trails.
// TODO(gameplay/vfx): everything but what the player calls
class PlayerParticlesManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void PlayCutTrailParticles(Vector3 /*position*/, Color, Color /*additiveColor*/) {}
};

} // namespace Corvel
