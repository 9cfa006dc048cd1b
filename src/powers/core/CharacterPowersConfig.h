#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the characters' powers.
struct CharacterPowersConfig : GatedFeatureConfig, IEconomyFeature {
    int PowersChargerType = 0;
    int PowersTriggerType = 1;
    int FtueChestSequenceType = 1;
    /// When empty, assets/config/characters.json holds.
    std::string CharactersConfigJson;
    /// Replaces the rank lists of the powers configuration when not empty.
    std::string PowersConfigJson;
    /// Adds the powers that no hero carries to the powers configuration, for the debug menu's debug powers.
    bool UncarriedPowers = false;
    /// Read into the card chests' tunables when not empty.
    std::string ChestsConfigJson =
        R"({"StartCardCounts":[10,70,170,240],"TapIncreaseRarityChancesPerRarity":[3,2,1,0],"NewCharacterChance":12,)"
        R"("CardChancesPerRarity":[[100,0,0,0],[51,49,0,0],[35,33,32,0],[30,28,27,15]],"ForceFtueChestCountries":3,)"
        R"("ClassicSkinChestSink":"co_70"})";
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
    /// The charge-speed factor of the break-time boost.
    float BreaktimeMultiplier = 2.f;
    /// With a power's own switch and template, shows the area that a charged power will cover.
    bool ShowAreaOfEffect = false;
    /// A weekly mission's prize skin is no longer unlocked by completing it.
    bool DisableClassicChallenges = false;
    /// Above 0, the charge time in seconds of every character.
    float RequiredTimeOverride = 30.f;
    bool ClassicAutoEquip = true;
    /// A character won from a chest is equipped at once.
    bool CharAutoEquip = true;
    bool LimitClassicAutoEquip = false;
    /// The character screens show the first power alone.
    bool Simplified = true;
    /// The discovery of a character asks with a "Use" button rather than a quit button.
    bool UseButton = false;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, PowersChargerType, PowersTriggerType, FtueChestSequenceType,
                          CharactersConfigJson, PowersConfigJson, UncarriedPowers, ChestsConfigJson,
                          FreeDealsCooldownInMinutes, FreeDealsTaps, FreeDealTapOverride, FreeDealCardAmount,
                          FreeCardsRarityRates, PaidCardOffersAmount, PaidCardOffersSinks, ChestBuySinks,
                          BreaktimeMultiplier, ShowAreaOfEffect, DisableClassicChallenges, RequiredTimeOverride,
                          ClassicAutoEquip, CharAutoEquip, LimitClassicAutoEquip, Simplified, UseButton)
    bool GetIsEnabledValue() const override { return true; }

    /// The rewards of the free deals.
    std::vector<std::string> DebugTapIds() const override;
    /// The costs of upgrades and evolutions by rarity, then of the card offers and the chests.
    std::vector<std::string> DebugSinkIds() const override;
};

} // namespace Corvel
