/*
 * Answers questions about characters and powers by forwarding them to the registered
 * CharactersManager and its configurations, so callers need not hold the manager. Lookups return
 * pointers into data owned elsewhere, or null when the entry is missing, and texts prefer a
 * translation over the configured wording. It also builds the charger and trigger for a player's
 * controller, choosing by config for the local player and by a fixed kind for everybody else. The
 * one piece of state kept here is the flag for the first-time chest, which SetIsFtueChest writes
 * and GetFtueChestSequenceType reads.
 */
#include "characters/CharactersUtils.h"

#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/config/FindLogged.h"
#include "chests/ChestType.h"
#include "core/services/ServiceController.h"
#include "engine/data/Strings.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/text/Localization.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/core/PowersChargers.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/core/PowersTriggers.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "skins/SkinController.h"

namespace Corvel {

namespace {

// Held through UntilShutdown and false until SetIsFtueChest is called, so the sequence is Default
// before that.
struct LastChest {
    bool isFtue = false;
};

// Dereferences the service directly, so the manager must be registered before any helper that goes
// through here is called.
CharactersManager& Manager() {
    return *ServiceController::Get<CharactersManager>();
}

// Gives every concrete type a plain function with the same signature, which lets the makers sit in
// one constexpr table.
template <class Contract, class Concrete>
Ref<Contract> Make() {
    return MakeRef<Concrete>();
}

/// A choice that is out of range takes the nearest maker.
template <class Contract, std::size_t Count>
Ref<Contract> MakeFor(CharacterController& controller, Ref<Contract> (*const (&makers)[Count])(), int choice) {
    // With three makers, a choice of 7 becomes 2 and -1 becomes 0, so a bad config number still
    // yields an object. It is initialized with its controller before anyone else sees it.
    const Ref<Contract> made = makers[Math::Clamp<int>(choice, 0, Count - 1)]();
    made->Initialize(controller);
    return made;
}

// The key is built from the enumerator's own name in lower case: family "cp_power_name_" with None
// gives "CharacterPowers/cp_power_name_none". Renaming an enumerator therefore changes the key
// that is looked up.
template <class E>
std::string TermFor(std::string_view family, E value) {
    return fmt::format("CharacterPowers/{}{}", family, Strings::ToLower(Enum::Name(value)));
}

std::string TranslatePower(const std::string& term, PowerType type, std::string PowerViewConfigBase::* fallback) {
    // An empty translation counts as a missing one. The text then comes from the view config
    // member that the caller points to, and is empty when there is no view.
    if (const std::optional<std::string> text = Localization::TryTranslate(term); text && !text->empty()) {
        return *text;
    }
    const PowerViewConfigBase* view = CharactersUtils::GetPowerView(type);
    return view ? view->*fallback : "";
}

} // namespace

Ref<IPowersCharger> CharactersUtils::CreatePowersCharger(CharacterController& controller) {
    // The configured number is an index into this table, so the order of the entries must agree
    // with PowersChargerType.
    constexpr Ref<IPowersCharger> (*Makers[])() = {Make<IPowersCharger, TimePowersCharger>,
                                                   Make<IPowersCharger, TerritoryPowersCharger>,
                                                   Make<IPowersCharger, OutsideTerritoryPowersCharger>};
    // Used for every controller that is not the local player's, whatever the config says.
    const int forBots = static_cast<int>(PowersChargerType::Time);
    return MakeFor(controller, Makers,
                   controller.IsLocalPlayer() ? CharactersManager::Config().PowersChargerType : forBots);
}

Ref<IPowersTrigger> CharactersUtils::CreatePowersTrigger(CharacterController& controller) {
    // Order matters here as well: a configured 1 selects the double tap, and anything above 2 ends
    // at the automatic trigger.
    constexpr Ref<IPowersTrigger> (*Makers[])() = {Make<IPowersTrigger, ReleaseTrigger>,
                                                   Make<IPowersTrigger, DoubleTapTrigger>,
                                                   Make<IPowersTrigger, AutoTrigger>};
    const int forBots = static_cast<int>(PowersTriggerType::Auto);
    return MakeFor(controller, Makers,
                   controller.IsLocalPlayer() ? CharactersManager::Config().PowersTriggerType : forBots);
}

const CharacterRarityConfig* CharactersUtils::GetRarityConfig(CharacterRarityType rarity) {
    return Manager().GetCharactersConfiguration().GetRarityConfig(rarity);
}

const CharacterViewConfig* CharactersUtils::GetCharacterViewConfig(std::string_view characterId, std::size_t index) {
    const CharacterConfig* config = Manager().GetCharactersConfiguration().GetCharacterConfig(characterId);
    // The index check also covers a character without any views, for which even the default index
    // 0 is out of range.
    if (!config || index >= config->CharacterViewIds.size()) {
        return nullptr;
    }
    return Manager().GetCharactersViewConfiguration().GetCharacterViewConfig(config->CharacterViewIds[index]);
}

const CharacterRarityViewConfig* CharactersUtils::GetCharacterRarityViewConfig(CharacterRarityType rarity) {
    return Manager().GetCharactersViewConfiguration().GetRarityViewConfig(rarity);
}

const SharedVFXConfig& CharactersUtils::GetSharedVFXConfig() {
    return Manager().GetCharactersViewConfiguration().SharedVFX;
}

const CharacterClass* CharactersUtils::GetCharacterClass(CharacterClassType classType) {
    // The result points into the manager's own list of classes, so it must not outlive the
    // manager.
    return FindLogged(Manager().Classes(), &CharacterClass::ClassType, classType, "Character class not found: ");
}

const PowerSettingsBase* CharactersUtils::GetPowerSettings(PowerType powerType, int rank) {
    const Handle<PowersConfiguration> powers = Manager().GetPowersConfiguration();
    // Null has two causes: the powers configuration is not available, or it has no entry for this
    // power and rank.
    return powers ? powers->GetSettings(powerType, rank) : nullptr;
}

const PowerViewConfigBase* CharactersUtils::GetPowerView(PowerType powerType) {
    const Handle<PowersConfiguration> powers = Manager().GetPowersConfiguration();
    return powers ? powers->GetView(powerType) : nullptr;
}

Handle<CharacterModel> CharactersUtils::GetCharacterBySkinId(std::string_view skinId) {
    if (skinId.empty()) {
        VandorLogger::LogError("SkinId is null or empty");
        return nullptr;
    }
    const CharacterList wearers = Manager().Where(
        [skinId](const CharacterModel& character) { return character.Skin() && character.Skin()->Id() == skinId; });
    if (wearers.empty()) {
        VandorLogger::LogError(fmt::format("Character with skinId {} not found", skinId));
        return nullptr;
    }
    return wearers.front();
}

CharacterList CharactersUtils::GetOfferableCardsCharacters() {
    return Manager().Where(NeedsCards);
}

std::string CharactersUtils::GetCharacterClassNameLocalizationKey(CharacterClassType classType) {
    return TermFor("cp_ui_class_", classType);
}

std::string CharactersUtils::GetCharacterClassName(CharacterClassType classType) {
    // The class is fetched first even though its name is only the fallback, so an unknown class
    // gives an empty text without trying a translation.
    const CharacterClass* characterClass = GetCharacterClass(classType);
    if (!characterClass) {
        return {};
    }
    const std::optional<std::string> text = Localization::TryTranslate(GetCharacterClassNameLocalizationKey(classType));
    return text && !text->empty() ? *text : characterClass->Name;
}

std::string CharactersUtils::GetPowerNameLocalizationKey(PowerType powerType) {
    return TermFor("cp_power_name_", powerType);
}

std::string CharactersUtils::GetPowerName(PowerType powerType) {
    if (powerType == PowerType::None) {
        return {};
    }
    return TranslatePower(GetPowerNameLocalizationKey(powerType), powerType, &PowerViewConfigBase::Name);
}

std::string CharactersUtils::GetPowerDescriptionLocalizationKey(PowerType powerType) {
    return TermFor("cp_power_desc_", powerType);
}

std::string CharactersUtils::GetPowerDescription(PowerType powerType) {
    return TranslatePower(GetPowerDescriptionLocalizationKey(powerType), powerType, &PowerViewConfigBase::Description);
}

std::string CharactersUtils::GetPowerUpgradeUnitSymbol(PowerUpgradeUnits unit) {
    switch (unit) {
    case PowerUpgradeUnits::Percentage:
        return "%";
    case PowerUpgradeUnits::Seconds:
        return "s";
    case PowerUpgradeUnits::Range:
        // The locale is compared without regard to case, so "US" and "us" both give feet, and any
        // other value gives metres.
        return Strings::EqualsIgnoreCase(Sdk::PrivacyUtils::GetLocale(), "us") ? "ft" : "m";
    case PowerUpgradeUnits::Damage:
        return "dmg";
    default:
        return {};
    }
}

bool CharactersUtils::CharacterPowersEnabled() {
    // The mode is checked first, and outside the default one the manager is not consulted at all.
    return CharactersManager::IsDefaultGameMode() && Manager().CanShowPowers();
}

bool CharactersUtils::IsLocalPlayerUsingPowers() {
    return Manager().IsLocalPlayerUsingPowers();
}

bool CharactersUtils::IsAreaOfEffectEnabled() {
    return CharactersManager::Config().ShowAreaOfEffect;
}

bool CharactersUtils::CanUseCharacterChestCurrency(ChestType chestType) {
    // The first-time chest passes whether or not powers can be shown. Any other kind needs them,
    // and Classic also needs a locked classic skin left to give: with powers on and no such skin,
    // Rare passes and Classic does not.
    return chestType == ChestType::CommonFtue || (Manager().CanShowPowers() && IsCharacterChestAvailable(chestType));
}

bool CharactersUtils::IsCharacterChestAvailable(ChestType chestType) {
    return chestType != ChestType::Classic || CanUseClassicChest();
}

bool CharactersUtils::CanUseClassicChest() {
    return ServiceController::Get<SkinController>()->IsAnyRandomClassicLockedSkinAvailable();
}

void CharactersUtils::SetIsFtueChest(bool isFtueChest) {
    // The value stays until the next call, so it has to be set for ordinary chests too, or they
    // would count as first-time ones.
    Engine::UntilShutdown<LastChest>().isFtue = isFtueChest;
}

FtueChestSequenceType CharactersUtils::GetFtueChestSequenceType() {
    const auto configured = static_cast<FtueChestSequenceType>(CharactersManager::Config().FtueChestSequenceType);
    // The range test relies on Default and SkipAll being the lowest and highest values. Unlike the
    // makers above, a bad number is not moved to the nearest choice: 9 gives Default, not SkipAll.
    // A 3 gives SkipToTutorial, but only while the first-time flag is set.
    const bool isKnown = configured >= FtueChestSequenceType::Default && configured <= FtueChestSequenceType::SkipAll;
    return Engine::UntilShutdown<LastChest>().isFtue && isKnown ? configured : FtueChestSequenceType::Default;
}

} // namespace Corvel
