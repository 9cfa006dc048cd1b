#pragma once

#include "characters/config/CharactersViewConfiguration.h"

namespace Corvel {

/// One power of a character, at its rank.
class ICharacterPowerModel {
public:
    virtual PowerType Type() const = 0;
    virtual int Rank() const = 0;
    virtual bool Maxed() const = 0;
    virtual void UpdateRank(const std::string& characterId, float characterLevel) = 0;

protected:
    ~ICharacterPowerModel() = default;
};

/// A character at some level: the player's own, or a bot's.
class ICharacterModel {
public:
    /// The id of the character that is only a skin, with no powers.
    static constexpr std::string_view LegacyId = "legacy_skin";

    virtual const std::string& Id() const = 0;
    virtual const CharacterConfig& Config() const = 0;
    /// Its skin is empty when the character has no view.
    virtual const CharacterViewConfig& ViewConfig() const = 0;
    virtual const std::vector<Ref<ICharacterPowerModel>>& PowerModels() const = 0;
    virtual bool IsLegacy() const = 0;
    virtual float InternalLevel() const = 0;
    virtual int VisibleLevel() const = 0;

    const Handle<SkinModel>& Skin() const { return ViewConfig().Skin; }

protected:
    ~ICharacterModel() = default;
};

} // namespace Corvel
