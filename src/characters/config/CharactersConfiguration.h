#pragma once

#include "engine/data/Fields.h"
#include "engine/object/Object.h"
#include "powers/core/PowerType.h"

#include <string>

namespace Corvel {

enum class CharacterClassType : std::uint8_t { None = 0, Paint = 1, Shield = 2, Speed = 3, Vision = 4 };

/// Classic is the rarity of the chest that holds a skin instead of cards.
enum class CharacterRarityType : std::uint8_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3, Classic = 4 };

/// The rules of one character.
struct CharacterConfig {
    std::string CharacterId;
    /// The first is the one in use, and is also the id of its skin.
    std::vector<std::string> CharacterViewIds;
    /// The base power, then one for each evolution.
    std::vector<PowerType> PowerTypes;
    CharacterClassType Class = CharacterClassType::None;
    CharacterRarityType Rarity = CharacterRarityType::Common;
    float ChargeRequirement = 10.f;
    float ActiveDuration = 5.f;
    CORVEL_FIELDS(Named("id", CharacterId), Named("vids", CharacterViewIds), Named("pt", PowerTypes), Named("c", Class),
                  Named("r", Rarity), Named("cr", ChargeRequirement), Named("ad", ActiveDuration))

    std::string FirstViewId() const { return CharacterViewIds.empty() ? "" : CharacterViewIds.front(); }
};

/// How far the characters of one rarity can level, and at what cost.
struct CharacterRarityConfig {
    CharacterRarityType Rarity = CharacterRarityType::Common;
    int MaxLevel = 0;
    /// Ascending: the levels at which the next power starts.
    std::vector<int> EvolutionsLevels;
    int CardsRequiredBase = 5;
    int CardsRequiredIncrement = 5;
    std::string CoinsRequiredBaseSinkId;
    std::string CoinsRequiredIncrementSinkId;
    /// The exponent of the level in the coin cost.
    float CoinsCostMultiplier = 0.f;
    std::string GemsRequiredBaseSinkId;
    std::string GemsRequiredIncrementSinkId;
    CORVEL_FIELDS(Named("r", Rarity), Named("ml", MaxLevel), Named("el", EvolutionsLevels),
                  Named("crb", CardsRequiredBase), Named("cri", CardsRequiredIncrement),
                  Named("corb", CoinsRequiredBaseSinkId), Named("cori", CoinsRequiredIncrementSinkId),
                  Named("cocm", CoinsCostMultiplier), Named("gerb", GemsRequiredBaseSinkId),
                  Named("geri", GemsRequiredIncrementSinkId))
};

/// Which characters exist, how they level, and how bots use them. A lookup that fails logs, and answers null.
struct CharactersConfiguration {
    /// The text of assets/config/characters.json.
    static std::string ShippedJson();

    const CharacterConfig* GetCharacterConfig(std::string_view characterId) const;
    const CharacterRarityConfig* GetRarityConfig(CharacterRarityType rarity) const;
    const CharacterConfig* GetRandomCharacterConfig(std::string_view excludeCharacterId) const;
    /// Replaces both lists, and the bot values that the text has. Malformed text throws, and changes nothing.
    void InitializeFromJson(std::string_view json);
    /// Logs every problem.
    bool IsDataValid() const;

    std::vector<CharacterConfig> CharacterConfigs;
    std::vector<CharacterRarityConfig> RarityConfigs;
    float BotsMainPlayerInGameDuration = 3.f;
    float BotsMaxDistanceFromPlayer = 5.f;
    float BotsTimeCapSinceCharged = 10.f;
    float BotsDiceRollChance = 0.5f;
    float BotsDiceRollChanceForMainPlayer = 0.8f;
    float BotsDiceRollCoolDown = 3.f;
    float BotsLegacySkinDistributionPercent = 0.6f;
    int BotsMaxNonOwnedSkinsDistributionCount = 2;
    CORVEL_FIELDS(CharacterConfigs, RarityConfigs, Named("bmpd", BotsMainPlayerInGameDuration),
                  Named("bmdp", BotsMaxDistanceFromPlayer), Named("btsc", BotsTimeCapSinceCharged),
                  Named("bdrc", BotsDiceRollChance), Named("bdrcm", BotsDiceRollChanceForMainPlayer),
                  Named("bdcd", BotsDiceRollCoolDown), Named("blsd", BotsLegacySkinDistributionPercent),
                  Named("bmns", BotsMaxNonOwnedSkinsDistributionCount))
};

} // namespace Corvel
