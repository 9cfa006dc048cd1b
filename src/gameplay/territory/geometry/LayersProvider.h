#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/IService.h"
#include "gameplay/GameLayers.h"

namespace Corvel {

/// The layers that features outside the match need to know.
class LayersProvider final : public VandorBehaviour, public IService {
public:
    static constexpr int InGameLayer = GameLayers::IngameOnly;
    static constexpr LayerMask ZoneMask = LayerBit(GameLayers::Zone);

    void OnServiceInitialize() override {}
};

} // namespace Corvel
