#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "economy/CurrencyAmount.h"
#include "engine/data/Fields.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

class CharacterModel;

enum class ChestUpgradeType { AddCard = 0, UpgradeRarity = 1 };

/// How a chest was got.
enum class Obtention { Gained = 0, Paid = 1 };

/// One tap of a chest: more cards, or a rarer chest.
struct PowersChestTapModel {
    ChestUpgradeType UpgradeType = ChestUpgradeType::AddCard;
    int CardCount = 0;
    CORVEL_FIELDS(UpgradeType, CardCount)
};

/// One card of a chest: cards for a character, or what is paid in their place.
struct PowersChestCharacterModel {
    /// Not stored: found again by its id.
    Handle<CharacterModel> Character;
    int NewCards = 0;
    int Cards = 0;
    int RequiredCards = 0;
    bool IsNew = false;
    CurrencyAmount Currency;
    bool IsCurrency = false;
    bool AutoEquip = false;
    std::string CharacterId;
    CORVEL_FIELDS(NewCards, Cards, RequiredCards, IsNew, Currency, IsCurrency, AutoEquip, CharacterId)

    void OnBeforeWrite();
    void OnAfterRead();
};

/// All that one chest of character cards holds, rolled before it is shown so that a restart shows the same.
struct PowersChestOpenModel {
    bool IsCardReveal = false;
    bool HasNewCharacter = false;
    /// The rarity it starts at; the popup raises it as it plays the taps.
    CharacterRarityType Rarity = CharacterRarityType::Common;
    int Cards = 25;
    std::vector<PowersChestCharacterModel> Characters;
    std::vector<PowersChestTapModel> Upgrades = std::vector<PowersChestTapModel>(5);
    std::string ClassicSkinId;
    Corvel::Obtention Obtention = Obtention::Gained;
    bool AutoEquip = false;
    /// The coins of its currency cards are paid: a chest shown again after a restart does not pay them twice.
    bool CurrenciesGranted = false;
    CORVEL_FIELDS(IsCardReveal, HasNewCharacter, Rarity, Cards, Characters, Upgrades, ClassicSkinId, Obtention,
                  AutoEquip, CurrenciesGranted)
};

} // namespace Corvel
