#pragma once

#include "engine/data/Fields.h"

#include <string>

namespace Corvel {

/// The tunables of the chests of character cards. Lists by rarity run from Common to Legendary.
struct PowersChestConfig {
    /// The cards that a chest starts with, by its rarity.
    FixedArray<int> StartCardCounts{25, 50, 75, 100};
    /// The cards of a tap that adds some, by tap size, and the chance in percent of each size.
    FixedArray<int> TapCardCounts{5, 10, 15};
    FixedArray<float> TapCardChancesPerCardCounts{38.8f, 26.5f, 34.7f};
    /// The chance in percent that a tap raises the chest's rarity, by the rarity it has.
    FixedArray<int> TapIncreaseRarityChancesPerRarity{6, 4, 2, 0};
    int NewCharacterChance = 5;
    /// What a card that no character can take pays instead, by the card's rarity.
    FixedArray<std::string> CardsToCurrencyPerRarity{"co_52", "co_03", "co_27", "co_29"};
    /// The share in percent of cards and slots by card rarity, in one row for each chest rarity.
    FixedArray<FixedArray<int>> CardChancesPerRarity{{100, 0, 0, 0}, {25, 75, 0, 0}, {10, 32, 58, 0}, {25, 27, 28, 20}};
    /// What is given in place of a chest that the player cannot get yet.
    FixedArray<std::string> ChestsFallbackTaps{"co_18", "co_36", "ge_10", "ge_13", "co_63"};
    /// Conquered countries after which the first chest of cards is given to a player who has none.
    int ForceFtueChestCountries = 1;
    bool ClassicSkinChestsEnabled = true;
    /// The price of a classic skin chest in the characters shop, once the per-purchase overrides are used up.
    std::string ClassicSkinChestSink = "co_67";
    FixedArray<std::string> ClassicSkinChestSinkOverrides;
    CORVEL_FIELDS(StartCardCounts, TapCardCounts, TapCardChancesPerCardCounts, TapIncreaseRarityChancesPerRarity,
                  NewCharacterChance, CardsToCurrencyPerRarity, CardChancesPerRarity, ChestsFallbackTaps,
                  ForceFtueChestCountries, ClassicSkinChestsEnabled, ClassicSkinChestSink,
                  ClassicSkinChestSinkOverrides)

    /// The tunables that the game ships with in the characters' remote configuration.
    static constexpr std::string_view DefaultRemoteJson =
        R"({"StartCardCounts":[10,70,170,240],"TapCardCounts":[5,10,15],"TapCardChancesPerCardCounts":[38.8,26.5,34.7],)"
        R"("TapIncreaseRarityChancesPerRarity":[3,2,1,0],"NewCharacterChance":12,)"
        R"("CardsToCurrencyPerRarity":["co_52","co_03","co_27","co_29"],)"
        R"("CardChancesPerRarity":[[100,0,0,0],[51,49,0,0],[35,33,32,0],[30,28,27,15]],)"
        R"("ChestsFallbackTaps":["co_18","co_36","ge_10","ge_13","co_63"],"ForceFtueChestCountries":3,)"
        R"("ClassicSkinChestsEnabled":true,"ClassicSkinChestSink":"co_70"})";

    /// The entry at the index, held within the list; empty when there is none.
    std::string GetChestFallbackTap(int index) const;
};

} // namespace Corvel
