/*
 * Keeps the player's character models and carries out changes to them: selecting, unlocking,
 * adding cards or levels, resetting. Lookups search the list built in the constructor, while the
 * skin-only character has its own slot, filled on demand. The selected id and the discovery flag
 * are read from VandorStorage at each use rather than held in members, so the static methods need
 * no instance. A selection is stored before its event fires, so a listener that reads the id back
 * gets the new one.
 */
#include "characters/model/CharactersDataModel.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "skins/SkinController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

CharactersDataModel::CharactersDataModel(const CharactersConfiguration& configuration, bool initializePowerModels) {
    for (const CharacterConfig& config : configuration.CharacterConfigs) {
        // When the configuration repeats an id, the first entry wins, so an id names one model.
        if (!Find(config.CharacterId)) {
            _characters.push_back(MakeRef<CharacterModel>(config, initializePowerModels));
        }
    }
}

std::string CharactersDataModel::SelectedCharacterId() {
    return VandorStorage::GetString(SelectedCharacterIdKey);
}

bool CharactersDataModel::UserHasDiscoveredPowers() {
    return VandorStorage::GetInt(DiscoveredPowersIdKey) != 0;
}

void CharactersDataModel::MarkPowersDiscovered() {
    // Read before the write below; afterwards the flag would be 1 and the event would not fire.
    const bool isFirstTime = VandorStorage::GetInt(DiscoveredPowersIdKey) <= 0;
    VandorStorage::SetInt(DiscoveredPowersIdKey, 1);
    if (isFirstTime) {
        EventBus::FireCharacterPowersDiscovered();
    }
}

Handle<CharacterModel> CharactersDataModel::Find(std::string_view characterId) const {
    const auto found = std::ranges::find_if(_characters, [&](const auto& each) { return each->Id() == characterId; });
    return found == _characters.end() ? nullptr : found->Get();
}

Handle<CharacterModel> CharactersDataModel::GetCharacterModel(std::string_view characterId) {
    if (characterId == ICharacterModel::LegacyId) {
        if (!_legacyCharacterModel) {
            // Built from the current skin at the first request, then kept until
            // SelectLegacyCharacter replaces it.
            _legacyCharacterModel = MakeRef<CharacterModel>(ServiceController::Get<SkinController>()->GetCurrentSkin());
        }
        return _legacyCharacterModel;
    }
    const Handle<CharacterModel> character = Find(characterId);
    if (!character) {
        VandorLogger::LogError(fmt::format("CharactersDataModel: CharacterId {} not found in cache!", characterId));
    }
    return character;
}

int CharactersDataModel::GetUnlockedCharactersCount() const {
    return std::ranges::count_if(_characters, [](const auto& character) { return character->IsUnlocked(); });
}

void CharactersDataModel::SelectCharacter(std::string_view characterId, bool markAsNew) {
    // Choosing the id already selected ends here, with no write and no event. An unknown id ends
    // here too, after GetCharacterModel has logged it.
    const Handle<CharacterModel> character =
        characterId == SelectedCharacterId() ? nullptr : GetCharacterModel(characterId);
    if (!character) {
        return;
    }
    if (!character->IsUnlocked()) {
        // The unlock comes before the event, so listeners are handed a character that already has
        // its level.
        character->AddLevelInternal(1.f, markAsNew);
    }
    VandorStorage::SetString(SelectedCharacterIdKey, characterId);
    EventBus::FireCharacterSelected(character);
}

void CharactersDataModel::SelectLegacyCharacter(const Handle<SkinModel>& legacySkin) {
    // A new model for each selection, as a model's skin is set only when it is constructed.
    _legacyCharacterModel = MakeRef<CharacterModel>(legacySkin);
    VandorStorage::SetString(SelectedCharacterIdKey, ICharacterModel::LegacyId);
    EventBus::FireCharacterSelected(_legacyCharacterModel);
}

void CharactersDataModel::AddCharacterCardCount(std::string_view characterId, int count) {
    if (const Handle<CharacterModel> character = GetCharacterModel(characterId)) {
        character->AddCardCountInternal(count);
        MarkPowersDiscovered();
    }
}

void CharactersDataModel::AddCharacterLevel(std::string_view characterId, float count) {
    if (const Handle<CharacterModel> character = GetCharacterModel(characterId)) {
        character->AddLevelInternal(count, /*markAsNew=*/true);
    }
}

void CharactersDataModel::InitializePowerModels() {
    for (const Ref<CharacterModel>& character : _characters) {
        character->InitializePowerModels();
    }
}

void CharactersDataModel::ResetCharacter(std::string_view characterId) {
    if (const Handle<CharacterModel> character = GetCharacterModel(characterId)) {
        character->ResetInternal();
    }
}

void CharactersDataModel::ResetAllCharacters() {
    for (const Ref<CharacterModel>& character : _characters) {
        character->ResetInternal();
    }
}

} // namespace Corvel
