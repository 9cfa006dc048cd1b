#pragma once

#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

namespace Corvel {

struct WorldClaimState {
    CurrencyAmount yieldPerHour{Currency::CO, 0};
};

/// The coins that the player's countries yield.
// TODO(meta/world): everything; as it stands the player owns nothing
class WorldEconomyController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    WorldClaimState ClaimState() const { return {}; }
    int OwnedCountryCount() const { return 0; }
    int TotalUpgradeCount() const { return 0; }
};

} // namespace Corvel
