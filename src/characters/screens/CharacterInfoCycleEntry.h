#pragma once

#include "characters/model/CharactersDataModel.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

/// One place in the info screen's browsing order: a hero, or a classic skin. The empty entry has neither.
struct CharacterInfoCycleEntry {
    Handle<CharacterModel> Character;
    Handle<SkinModel> LegacySkin;

    bool IsHero() const { return static_cast<bool>(Character); }
    bool IsLegacy() const { return static_cast<bool>(LegacySkin); }
    bool IsValid() const { return IsHero() || IsLegacy(); }
    Handle<SkinModel> Skin() const { return IsHero() ? Character->ViewConfig().Skin : LegacySkin; }

    bool Matches(const Handle<CharacterModel>& character) const {
        return Character && character && Character->Id() == character->Id();
    }
    bool Matches(const Handle<SkinModel>& skin) const { return IsLegacy() && skin && LegacySkin->Id() == skin->Id(); }
    bool Matches(const CharacterInfoCycleEntry& other) const {
        if (other.Character) {
            return Matches(other.Character);
        }
        return other.IsLegacy() && Matches(other.LegacySkin);
    }
};

} // namespace Corvel
