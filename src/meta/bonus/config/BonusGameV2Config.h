#pragma once

#include "economy/IEconomyFeature.h"
#include "engine/data/Fields.h"
#include "features/FeatureConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// The bonus round's tuning in lists: each value is read at the number of games played, and the pickups are JSON.
struct BonusGameV2Config : GatedFeatureConfig, IEconomyFeature {
    BonusGameV2Config();

    FixedArray<float> BonusGameDuration{6.f};
    FixedArray<float> AdditionalTimeForRV{6.f};
    FixedArray<float> BonusGamePickupsMinDistance{4.f};
    /// Negative is no limit.
    FixedArray<int> RvCountPerBonusGame{-1};
    FixedArray<int> SpawnMethod{1};
    bool HideMinimap = false;
    /// A list of currency and chest pickups.
    std::string CurrencyPickups;
    /// The one clock.
    std::string ClockPickup;
    bool IsPowerUpEnabled = false;
    std::string PowerupPickups;
    /// Each replaces its plain form when it holds at least one pickup.
    std::optional<std::string> CurrencyPickupVariants;
    std::optional<std::string> ClockPickupVariants;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, BonusGameDuration, AdditionalTimeForRV, BonusGamePickupsMinDistance,
                          RvCountPerBonusGame, SpawnMethod, HideMinimap, CurrencyPickups, ClockPickup, IsPowerUpEnabled,
                          PowerupPickups, CurrencyPickupVariants, ClockPickupVariants)

    /// Keeps the spacing of the prizes and the length of the round inside what the arena holds.
    void OnAfterRead();

    /// The tap ids of both currency lists; one that cannot be read adds none.
    std::vector<std::string> DebugTapIds() const override;

private:
    mutable std::optional<std::vector<std::string>> _debugTapIds;
};

} // namespace Corvel
