#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Draws captured paint into the player.
// TODO(gameplay/vfx): everything but what the player calls
class AbsorptionParticlesController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsAbsorptionActive() const { return false; }
};

} // namespace Corvel
