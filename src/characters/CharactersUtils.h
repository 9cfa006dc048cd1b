#pragma once

#include "characters/model/CharactersDataModel.h"

namespace Corvel {

class CharacterController;
class IPowersCharger;
class IPowersTrigger;
enum class ChestType;
struct PowerSettingsBase;
struct PowerViewConfigBase;

enum class PowerUpgradeUnits { None = 0, Percentage = 1, Seconds = 2, Range = 3, Damage = 4 };

/// How much of its first-time sequence the card chest skips.
enum class FtueChestSequenceType {
    Default = 0,
    SkipToTapToOpen = 1,
    SkipToCharInfo = 2,
    SkipToTutorial = 3,
    SkipAll = 4
};

/// What a character's next step costs, and whether it can be taken. All zero when the next step is of another kind.
struct CharacterStepPrice {
    explicit operator bool() const { return IsAffordable; }

    bool IsAffordable = false;
    int Cards = 0;
    /// Coins for an upgrade, gems for an evolution.
    int Cost = 0;
};

/// Answers questions about characters for those who do not hold the manager.
class CharactersUtils {
public:
    // Progression
    static int RoundToNearest(float value, float nearest);
    static int CardsRequirementAtLevel(const CharacterRarityConfig& rarity, float level);
    static int CoinsCostForLevelUpgrade(const CharacterRarityConfig& rarity, float level);
    /// How many levels are gained while the power at that index is the one that improves.
    static int GetPowerUpgradesCount(const CharacterRarityConfig& rarity, int powerIndex);
    static int GetPowerRank(PowerType powerType, const std::string& characterId, float characterLevel);
    /// The number of ranks.
    static int GetPowerMaxRank(PowerType powerType);
    static bool NextLevelIsEvolutionLevel(const CharacterModel& character);
    static bool IsAtEvolutionLevel(const CharacterModel& character);
    static float LevelsUntilNextRank(const std::string& characterId);
    static int GetUpgradeCardsRequired(const std::string& characterId);
    static int GetUpgradeCoinsRequired(const std::string& characterId);
    static int GetUpgradeGemsRequired(const std::string& characterId);
    static CharacterStepPrice CanUpgradeCharacter(const std::string& characterId,
                                                  bool ignoreCurrencyRequirement = false);
    static CharacterStepPrice CanEvolveCharacter(const std::string& characterId,
                                                 bool ignoreCurrencyRequirement = false);
    static bool CanUpgradeOrEvolveCharacter(const std::string& characterId, bool ignoreCurrencyRequirement = false);
    static int GetCardsRequiredToMax(const CharacterModel& character);
    /// It is unlocked, and more cards would bring it further.
    static bool NeedsCards(const CharacterModel& character);

    // What charges and triggers a player's powers
    static Ref<IPowersCharger> CreatePowersCharger(CharacterController& controller);
    static Ref<IPowersTrigger> CreatePowersTrigger(CharacterController& controller);

    // Lookups, which answer null for what is missing
    static const CharacterRarityConfig* GetRarityConfig(CharacterRarityType rarity);
    static const CharacterViewConfig* GetCharacterViewConfig(std::string_view characterId, std::size_t index = 0);
    static const CharacterRarityViewConfig* GetCharacterRarityViewConfig(CharacterRarityType rarity);
    static const SharedVFXConfig& GetSharedVFXConfig();
    static const CharacterClass* GetCharacterClass(CharacterClassType classType);
    static const PowerSettingsBase* GetPowerSettings(PowerType powerType, int rank);
    static const PowerViewConfigBase* GetPowerView(PowerType powerType);
    template <class T>
    static const T* GetPowerView(PowerType powerType) {
        return dynamic_cast<const T*>(GetPowerView(powerType));
    }
    static Handle<CharacterModel> GetCharacterBySkinId(std::string_view skinId);
    static CharacterList GetOfferableCardsCharacters();

    // Texts
    static std::string GetCharacterClassNameLocalizationKey(CharacterClassType classType);
    static std::string GetCharacterClassName(CharacterClassType classType);
    static std::string GetPowerNameLocalizationKey(PowerType powerType);
    static std::string GetPowerName(PowerType powerType);
    static std::string GetPowerDescriptionLocalizationKey(PowerType powerType);
    static std::string GetPowerDescription(PowerType powerType);
    static std::string GetPowerUpgradeUnitSymbol(PowerUpgradeUnits unit);

    // Switches
    static bool CharacterPowersEnabled();
    static bool IsLocalPlayerUsingPowers();
    static bool IsAreaOfEffectEnabled();
    static bool CanUseCharacterChestCurrency(ChestType chestType);
    static bool IsCharacterChestAvailable(ChestType chestType);
    static bool CanUseClassicChest();
    /// Whether the chest that was opened last is the first-time one.
    static void SetIsFtueChest(bool isFtueChest);
    static FtueChestSequenceType GetFtueChestSequenceType();
};

} // namespace Corvel
