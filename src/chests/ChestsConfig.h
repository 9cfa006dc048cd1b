#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>
#include <vector>

namespace Corvel {

enum class ChestType;

/// The remote configuration of chests: the economy ids that give each kind of chest its coins and gems.
struct ChestsConfig : GatedFeatureConfig, IEconomyFeature {
    ChestsConfig() { IsEnabled = true; }

    FixedArray<std::string> Chest01Taps{"co_44"};
    FixedArray<std::string> Chest02Taps{"co_44", "ge_29"};
    FixedArray<std::string> Chest03Taps{"co_44", "ge_29", "skin_special"};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Chest01Taps, Chest02Taps, Chest03Taps)

    /// Gems chests use the second list, skin chests the third, every other chest the first.
    const FixedArray<std::string>& EconomyId(ChestType type) const;

    std::vector<std::string> DebugTapIds() const override;
};

} // namespace Corvel
