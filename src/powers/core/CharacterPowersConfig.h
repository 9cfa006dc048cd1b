#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the characters' powers.
struct CharacterPowersConfig : GatedFeatureConfig {
    // TODO(powers/core): the other fields and their defaults
    int PowersChargerType = 0;
    int PowersTriggerType = 1;
    int FtueChestSequenceType = 1;
    /// When empty, assets/config/characters.json holds.
    std::string CharactersConfigJson;
    std::string PowersConfigJson;
    /// The characters shop: the free deals' cooldown and rewards, and the cards and prices of its offers and chests,
    /// by rarity from Common to Legendary.
    int FreeDealsCooldownInMinutes = 1440;
    FixedArray<std::string> FreeDealsTaps{"co_03", "co_07"};
    std::string FreeDealTapOverride = "chest_classic";
    int FreeDealCardAmount = 1;
    FixedArray<int> FreeCardsRarityRates{85, 15, 0, 0};
    FixedArray<int> PaidCardOffersAmount{100, 75, 50, 25};
    FixedArray<std::string> PaidCardOffersSinks{"ge_10", "ge_32", "ge_35", "ge_47"};
    FixedArray<std::string> ChestBuySinks{"ge_06", "ge_10", "ge_36", "ge_18"};
    bool ShowAreaOfEffect = false;
    bool ClassicAutoEquip = true;
    bool LimitClassicAutoEquip = false;
    /// The character screens show the first power alone.
    bool Simplified = false;
    /// The discovery of a character asks with a "Use" button rather than a quit button.
    bool UseButton = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PowersChargerType, PowersTriggerType, FtueChestSequenceType,
                          CharactersConfigJson, PowersConfigJson, FreeDealsCooldownInMinutes, FreeDealsTaps,
                          FreeDealTapOverride, FreeDealCardAmount, FreeCardsRarityRates, PaidCardOffersAmount,
                          PaidCardOffersSinks, ChestBuySinks, ShowAreaOfEffect, ClassicAutoEquip, LimitClassicAutoEquip,
                          Simplified, UseButton)
    bool GetIsEnabledValue() const override { return true; }
};

} // namespace Corvel
