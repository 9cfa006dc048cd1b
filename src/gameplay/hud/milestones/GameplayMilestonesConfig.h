#pragma once

#include "economy/IEconomyFeature.h"
#include "engine/data/Fields.h"
#include "engine/math/Vector.h"
#include "features/FeatureConfig.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// One entry of the pool that a match's prizes are drawn from.
struct GameplayMilestonesPrizeConfig {
    static constexpr std::string_view CurrencyType = "Currency";
    static constexpr std::string_view RouletteType = "Roulette";
    static constexpr std::string_view BonusGameType = "BonusGame";
    static constexpr std::string_view PowerupType = "Powerup";

    std::string Tap;
    std::string Type;
    int Weight = 0;
    /// The lowest and the highest place on the bar.
    Vector2 Range{0.f};
    CORVEL_FIELDS(Tap, Type, Weight, Range)
};

struct GameplayMilestonesPrizeConfigList {
    std::vector<GameplayMilestonesPrizeConfig> Prizes;
    CORVEL_FIELDS(Prizes)
};

/// The prizes along the progress bar. Before `FirstTimeAppearance` games, a match has only the last of them.
struct GameplayMilestonesConfig : GatedFeatureConfig, IEconomyFeature {
    GameplayMilestonesConfig();

    float MinDistanceBetweenPrizes = 0.1f;
    /// A `GameplayMilestonesPrizeConfigList`.
    std::string PrizesJsonV2;
    int MinPrizes = 2;
    int MaxPrizes = 6;
    /// A `GameplayMilestonesPrizeList` for each of the first matches.
    std::string PredefinedPrizesV2Json;
    FixedArray<float> RvMultipliers{2.f, 3.f, 4.f, 3.f, 2.f};
    FixedArray<int> RouletteChances{45, 4, 25, 10, 15, 0};
    FixedArray<std::string> RouletteTaps{"co_13", "ge_08", "co_16", "ge_04", "co_17", "sk_01"};
    bool IncludeBonusGame = true;
    /// Off, every match has the bonus game; on, it is drawn like any prize.
    bool BonusGameWithWeightedChance = false;
    /// Accepted from the server, and without effect.
    bool PaintMultiplierRVIncluded = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, MinDistanceBetweenPrizes, PrizesJsonV2, MinPrizes, MaxPrizes,
                          PredefinedPrizesV2Json, RvMultipliers, RouletteChances, RouletteTaps, IncludeBonusGame,
                          BonusGameWithWeightedChance, PaintMultiplierRVIncluded)

    std::vector<std::string> DebugTapIds() const override;
};

} // namespace Corvel
