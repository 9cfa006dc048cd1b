#pragma once

#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class MeshRenderer;
class SkinModel;

/// Turns a victim's territory into its killer's.
// TODO(gameplay/vfx): everything but what the player calls
class ZoneTransitionVfxController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Task<Handle<MeshRenderer>> PlayZoneTransitionVfx(std::vector<Vector2> /*points*/, Vector2 /*origin*/,
                                                     Handle<SkinModel>, std::string /*outfitId*/, int /*stencilRef*/,
                                                     CancellationToken) {
        co_return nullptr;
    }
};

} // namespace Corvel
