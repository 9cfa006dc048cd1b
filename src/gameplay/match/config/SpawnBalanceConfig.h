#pragma once

#include "features/FeatureConfig.h"

namespace Corvel {

/// The remote configuration of the balance of spawn positions.
struct SpawnBalanceConfig : GatedFeatureConfig {
    SpawnBalanceConfig() { IsEnabled = true; }

    /// Between placed items.
    float MinimumDistance = 20.f;
    float PumpTowerPerGame = 5.f;

    // Delivered by the server, and not read.
    int GemsFirstTimeAppearance = 0;
    float GemsPerGame = 0.f;
    float FreeSkinPerGame = 0.f;
    float PowerUpsPerGame = 3.f;

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MinimumDistance, PumpTowerPerGame, GemsFirstTimeAppearance, GemsPerGame,
                          FreeSkinPerGame, PowerUpsPerGame)
};

} // namespace Corvel
