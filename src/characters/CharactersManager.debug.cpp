/*
 * Fills the debug menu for characters with labels and buttons that read and change live game data.
 * DrawDebuggerMenu builds the sections in order, and the one for the selected character appears
 * only when there is a selection. The callbacks run later than the drawing, so they look up the
 * selection and the character lists at the moment they are used instead of keeping what was there
 * when the menu was built. Edits of levels, cards, outfits and debug powers go through Refreshing,
 * which redraws the menu afterwards, while the chest and charge buttons act without it.
 */
#include "characters/CharactersManager.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterPowerModel.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/data/Strings.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/SkinOutfitData.h"

namespace Corvel {

namespace {

constexpr int CharactersPerPage = 3;
constexpr int DefaultCardsForAll = 100;

std::string DescribeProgress(const CharacterModel& character) {
    return FormatText("Id: {0}, Level: {1}, Card Count: {2}", character.Id(), character.InternalLevel(),
                      character.CardCount());
}

// The count covers every power model, the list only the unlocked ones: with four models and two
// unlocked it reads "Count: 4", followed by two entries joined with "; ".
std::string DescribePowers(const CharacterModel& character) {
    if (character.IsLegacy()) {
        return "Legacy";
    }
    std::vector<std::string> active;
    for (const Handle<CharacterPowerModel>& power : character.GetPowerModels()) {
        if (power->IsUnlocked()) {
            active.push_back(FormatText("{0}, {1}", power->Type(), power->GetUpgradeStatValueFormatted(power->Rank())));
        }
    }
    return FormatText("Count: {0}, Powers: {1}", character.PowerModels().size(), Strings::Join(active, "; "));
}

// Legacy and maxed characters are answered first, since they have no next level to price. After
// that the kind of the next step picks the currency: gems for an evolution, coins for an upgrade.
std::string DescribeUpgrade(const CharacterModel& character) {
    if (character.IsLegacy() || character.IsMaxLevel()) {
        return character.IsLegacy() ? "Legacy" : "Max Level";
    }
    const float next = character.InternalLevel() + 1.f;
    const int cards = CharactersUtils::GetUpgradeCardsRequired(character.Id());
    if (CharactersUtils::NextLevelIsEvolutionLevel(character)) {
        return FormatText("Evolution: {0}, Cards Required: {1}, Gems Required: {2}", next, cards,
                          CharactersUtils::GetUpgradeGemsRequired(character.Id()));
    }
    return FormatText("Upgrade: {0}, Cards Required: {1}, Coins Required: {2}", next, cards,
                      CharactersUtils::GetUpgradeCoinsRequired(character.Id()));
}

void RaiseToMaxLevel(const CharacterList& characters) {
    for (const Handle<CharacterModel>& character : characters) {
        // A character whose rarity has no config is left as it is, because there is no maximum to
        // read.
        if (const CharacterRarityConfig* rarity = CharactersUtils::GetRarityConfig(character->Config().Rarity)) {
            character->AddLevelInternal(static_cast<float>(rarity->MaxLevel), /*markAsNew=*/true);
        }
    }
}

void UnlockOutfits(const CharacterList& characters) {
    for (const Handle<CharacterModel>& character : characters) {
        for (const Ref<SkinOutfitData>& outfit : character->Skin()->SkinOutfits()) {
            // The exchange sets the flag and returns its old value in one step, so only outfits
            // that were still locked are written to the persistent data. A second press writes
            // nothing.
            if (!std::exchange(outfit->IsUnlocked, true)) {
                CharacterOutfitPersistentData::UnlockOutfit(outfit->Id);
            }
        }
    }
}

void DrawChestFields(FieldGroup& group) {
    using enum ChestType;
    const std::pair<const char*, ChestType> chests[] = {{"Open Common Chest", Common},
                                                        {"Open Rare Chest", Rare},
                                                        {"Open Epic Chest", Epic},
                                                        {"Open Legendary Chest", Legendary},
                                                        {"Open Common Chest (w/ New)", CommonNewChar},
                                                        {"Open Rare Chest (w/ New)", RareNewChar},
                                                        {"Open Epic Chest (w/ New)", EpicNewChar},
                                                        {"Open Legendary Chest (w/ New)", LegendaryNewChar},
                                                        {"Open Classic Chest", Classic}};
    for (const auto& [label, type] : chests) {
        // The kind is captured by value, because the table is local and is gone by the time the
        // button is pressed.
        group.ButtonField(
            label,
            [type] {
                // The chest kind travels as the number that accompanies the CHEST currency.
                ServiceController::Get<ChestsController>()->Open({Currency::CHEST, static_cast<int>(type)}, "debug", {},
                                                                 {}, {});
            },
            &ServiceController::IsRegistered<ChestsController>);
    }
    group.ButtonField("Copy Chests Config JSON", &PowersChestController::CopyHardcodedJson);
}

} // namespace

// The returned lambda takes any number of values, so one wrapper serves buttons, which pass none,
// and number or enum fields, which pass one. It keeps its own copy of the edit and is not mutable,
// so the edit must be callable as const. The return type is deduced, hence the definition has to
// stand above the first use.
template <class Edit>
auto CharactersManager::Refreshing(Edit edit) {
    return [this, edit](auto... value) {
        edit(value...);
        VandorDebugger::TryRefresh(this);
    };
}

void CharactersManager::DrawDebuggerMenu(FieldGroup& group) {
    if (TryGetSelectedCharacter()) {
        DrawSelectedCharacterFields(group);
    }
    DrawCollectionFields(group);
    DrawPowerFields(group);
    group.ButtonField("Verify Data", [this] {
        VandorLogger::LogWarning(
            FormatText("Character Configuration data is valid: {0}", _charactersConfiguration.IsDataValid()));
    });
    DrawChestFields(group);
    // The filter runs inside the callback, so characters unlocked after the menu was drawn are
    // included.
    group.ButtonField("Unlock All Outfits", Refreshing([this] { UnlockOutfits(Where(&CharacterModel::IsUnlocked)); }));
}

void CharactersManager::DrawSelectedCharacterFields(FieldGroup& group) {
    // The helper may hold the group by reference because it is called only within this method. The
    // inner lambda outlives the method and therefore copies just the manager pointer and the
    // describing function. It fetches the character each time, and shows "None" once the selection
    // is gone.
    const auto label = [this, &group](std::string name, std::string (*describe)(const CharacterModel&)) {
        group.LabelField(std::move(name), [this, describe] {
            const Handle<CharacterModel> character = TryGetSelectedCharacter();
            return character ? describe(*character) : "None";
        });
    };
    label("Selected Character", DescribeProgress);
    label("Active Powers", DescribePowers);
    label("Upgrade", DescribeUpgrade);

    // This is the function, not its result: the lambdas below copy the pointer and ask for the id
    // on each press, so they follow a changed selection.
    const auto selected = &CharactersDataModel::SelectedCharacterId;
    group.NumberField("Add Level", 1,
                      Refreshing([=, this](int count) { _dataModel->AddCharacterLevel(selected(), count); }));
    group.NumberField("Add Card Count", 1,
                      Refreshing([=, this](int count) { AddCharacterCardCount(selected(), count); }));
    // Leaves spendCurrency at its default of true, so this button pays for the step, whereas "Add
    // Level" goes straight to the data model.
    group.ButtonField("Upgrade Character", Refreshing([=, this] { UpgradeCharacter(selected()); }));
    group.ButtonField("Reset Character", Refreshing([=, this] {
                          // The reset must come first, or it would wipe the level added next. That
                          // one level matches what "Unlock All Characters" gives a locked
                          // character; "Reset All Characters" adds none.
                          _dataModel->ResetCharacter(selected());
                          _dataModel->AddCharacterLevel(selected(), 1.f);
                      }));
}

void CharactersManager::DrawCollectionFields(FieldGroup& group) {
    const auto unlockAll = [this] {
        // The list of locked characters is complete before the loop starts, so raising a level
        // inside it does not disturb the iteration.
        for (const Handle<CharacterModel>& character : Where(std::not_fn(&CharacterModel::IsUnlocked))) {
            character->AddLevelInternal(1.f, /*markAsNew=*/true);
            AddCharacterCardCount(character, 1);
        }
    };
    const auto addCards = [this](int count) {
        for (const Handle<CharacterModel>& character : Where(&CharacterModel::IsUnlocked)) {
            AddCharacterCardCount(character, count);
        }
    };
    group.ButtonField("Unlock All Characters", Refreshing(unlockAll));
    group.NumberField("Add Cards to all", DefaultCardsForAll, Refreshing(addCards));
    group.ButtonField("Max All Unlocked Characters",
                      Refreshing([this] { RaiseToMaxLevel(Where(&CharacterModel::IsUnlocked)); }));
    // Takes locked characters as well, unlike the button above, which filters for unlocked ones.
    group.ButtonField("Max All Characters", Refreshing([this] { RaiseToMaxLevel(GetAllCharacters()); }));
    group.ButtonField("Reset All Characters", Refreshing([this] { _dataModel->ResetAllCharacters(); }));

    std::vector<ListFieldItem> rows;
    // Rows come from the configuration and not from the player's progress, so locked characters
    // can be picked too. Each row pairs the id that is handed to SelectCharacter with the first
    // view's id.
    for (const CharacterConfig& config : _charactersConfiguration.CharacterConfigs) {
        rows.emplace_back(config.CharacterId, config.FirstViewId());
    }
    group.ListField("Select Character", rows, CharactersPerPage,
                    [this](const std::string& id) { SelectCharacter(id); });
}

void CharactersManager::DrawPowerFields(FieldGroup& group) {
    // Only a hero carries powers: a player in a classic skin, or bots before the first hero, would carry none.
    group.LabelField("Debug Powers", [this] {
        if (!IsDebugPowersEnabled()) {
            return std::string("Disabled");
        }
        // With a legacy skin selected and the bots toggle off, the label reads "Enabled, for
        // heroes only". Turning the toggle on makes it "Enabled", provided that powers can be
        // shown, because the local player's skin then no longer matters.
        const bool carried = CanShowPowers() && (DebugPowersForBots() || !IsLegacyCharacterSelected());
        return std::string(carried ? "Enabled" : "Enabled, for heroes only");
    });
    // The array has four slots: 0 is labelled "Base", and 1 to 3 become "Evolution 1" to
    // "Evolution 3". The setter captures only the slot number, as the array itself is static.
    for (std::size_t slot = 0; slot < DebugPowers().size(); ++slot) {
        group.EnumField(slot == 0 ? "Base" : FormatText("Evolution {0}", slot), /*multiline=*/false,
                        DebugPowers()[slot], Refreshing([slot](PowerType type) { DebugPowers()[slot] = type; }));
    }
    group.ToggleField("Debug Powers To Bots", DebugPowersForBots());
    group.ButtonField("Charge Local Player", [this] {
        if (const Handle<CharacterController> controller = FindLocalController()) {
            controller->ChargePowersInstantly();
        }
    });
    group.ButtonField("Charge All Players", [this] {
        for (const Handle<CharacterController>& controller : _activeCharacterControllers) {
            // Empty handles are passed over, so one missing controller does not keep the others
            // from being charged.
            if (controller) {
                controller->ChargePowersInstantly();
            }
        }
    });
}

} // namespace Corvel
