#pragma once

#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/object/Object.h"

namespace Corvel {

class ZoneBase;

/// Dissolves lost territory.
// TODO(gameplay/vfx): everything but what the player calls
class ZoneDestructionVfxController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void PlayBotDeathDissolve(ZoneBase&) {}
    void PlayCutChunkDissolve(PointSpan /*chunkPoints*/, ZoneBase&, Vector2 /*origin*/) {}
};

} // namespace Corvel
