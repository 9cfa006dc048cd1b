#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"

namespace Corvel {

class WorldSimulationController;

struct WorldClaimState {
    CurrencyAmount yieldPerHour{Currency::CO, 0};
};

/// What the player's countries are worth, for the formulas of rewards and prices.
class WorldEconomyController final : public Object, public IService {
public:
    static constexpr int HourlyCoinsPerCountry = 10;

    void OnServiceInitialize() override {}

    WorldClaimState ClaimState() const { return {{Currency::CO, HourlyCoinsPerCountry * OwnedCountryCount()}}; }
    int OwnedCountryCount() const;
    /// Countries have no upgrades.
    int TotalUpgradeCount() const { return 0; }

private:
    CachedService<WorldSimulationController> _simulation;
};

} // namespace Corvel
