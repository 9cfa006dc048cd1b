#pragma once

#include "characters/model/CharacterModel.h"

namespace Corvel {

using CharacterList = std::vector<Handle<CharacterModel>>;

/// Owns the player's characters, and keeps which one is selected and whether powers have been discovered.
class CharactersDataModel {
public:
    static constexpr std::string_view SelectedCharacterIdKey = "CharactersDataModel.SelectedCharacterId";
    static constexpr std::string_view DiscoveredPowersIdKey = "CharactersDataModel.DiscoveredPowersId";

    CharactersDataModel(const CharactersConfiguration& configuration, bool initializePowerModels);

    static std::string SelectedCharacterId();
    static bool UserHasDiscoveredPowers();
    /// The first time, it tells the event bus.
    static void MarkPowersDiscovered();

    /// Logs an unknown id, and answers empty.
    Handle<CharacterModel> GetCharacterModel(std::string_view characterId);
    /// In the configuration's order, without the skin-only one.
    CharacterList GetAllCharacters() const { return {_characters.begin(), _characters.end()}; }
    int GetUnlockedCharactersCount() const;

    /// Unlocks one that is locked.
    void SelectCharacter(std::string_view characterId, bool markAsNew);
    void SelectLegacyCharacter(const Handle<SkinModel>& legacySkin);
    void AddCharacterCardCount(std::string_view characterId, int count);
    void RemoveCharacterCardCount(std::string_view characterId, int count) {
        AddCharacterCardCount(characterId, -count);
    }
    void AddCharacterLevel(std::string_view characterId, float count);
    void InitializePowerModels();
    void ResetCharacter(std::string_view characterId);
    void ResetAllCharacters();

private:
    Handle<CharacterModel> Find(std::string_view characterId) const;

    std::vector<Ref<CharacterModel>> _characters;
    Ref<CharacterModel> _legacyCharacterModel;
};

} // namespace Corvel
