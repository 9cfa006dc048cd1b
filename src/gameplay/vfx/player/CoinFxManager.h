#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Tosses the coins that a player picks up.
// TODO(gameplay/vfx): everything but what the player calls
class CoinFxManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void DropCoins(Node& /*source*/, int /*amount*/, LayerMask, Vector3 /*scale*/, float /*tossRange*/) {}
};

} // namespace Corvel
