#pragma once

#include "characters/CharactersManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

/// The looks that are taken in the running match, and how many bots it holds.
struct BotField {
    static BotField OfCurrentMatch(CharactersManager& characters);
    static BotField OfTeamBattle(CharactersManager& characters);

    std::vector<Handle<SkinModel>> Skins;
    int BotCount = 0;
};

/// Dresses one bot: unlike anybody on the field, and within the limits on characters that the player owns or lacks.
class BotCharacterPicker {
public:
    BotCharacterPicker(CharactersManager& characters, BotField field, CharactersManager::SkinSet additionalExcluded);

    /// A level k is 1/k times as likely as the first.
    static int BiasedRandomLevel(int maxLevel);

    Ref<DummyCharacterModel> PickCharacter() const;
    /// Logs `whenNone` if the field alone has used up every skin.
    Handle<SkinModel> PickClassicSkin(std::string_view whenNone) const;

private:
    Ref<DummyCharacterModel> PickWithPowers() const;
    Ref<DummyCharacterModel> PickSkinOnly() const;
    const CharacterConfig* PickConfig(bool isOwned) const;
    bool IsTaken(const std::string& skinId) const;
    bool Owns(const std::string& viewId) const;
    int MaxOwnedSkinBots() const;

    CharactersManager& _characters;
    BotField _field;
    CharactersManager::SkinSet _additionalExcluded;
    /// The ids of the field's and the excluded skins: each pick asks of every skin it could give.
    std::vector<std::string_view> _taken;
    /// Every character with its first view, gathered when first asked.
    mutable std::optional<std::vector<std::pair<std::string, Handle<CharacterModel>>>> _firstViews;
};

} // namespace Corvel
