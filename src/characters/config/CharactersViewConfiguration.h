#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "engine/assets/AssetReference.h"
#include "engine/math/Color.h"

namespace Corvel {

class SkinController;
class SkinModel;

/// How a class of characters is shown. The pictures are names of baked sprites.
struct CharacterClass {
    static std::vector<CharacterClass> Shipped();

    CharacterClassType ClassType = CharacterClassType::None;
    /// Shown when there is no translation.
    std::string Name;
    std::string Icon;
    std::string IconContainer;
    Corvel::Color Color;
};

struct CharacterViewConfig {
    std::string CharacterViewId;
    Handle<SkinModel> Skin;

    /// The skin's name in the player's language.
    std::string Name() const;
};

struct CharacterRarityViewConfig {
    CharacterRarityType Rarity = CharacterRarityType::Common;
    std::string CharacterPageBackground;
    std::string CharacterPageBackgroundHalo;
    Color CharacterLevelColor;
    Color EvolveVfxCircleColor;
};

struct SharedVFXConfig {
    /// The effect on a player whose power triggers.
    AssetReference TriggerVFX = "PowerTriggerVfx";
};

/// How the characters look. A lookup that fails logs, and answers null.
struct CharactersViewConfiguration {
    /// One view for each of the heroes' skins.
    static CharactersViewConfiguration From(const SkinController& skins);

    const CharacterViewConfig* GetCharacterViewConfig(std::string_view characterViewId) const;
    const CharacterRarityViewConfig* GetRarityViewConfig(CharacterRarityType rarity) const;

    std::vector<CharacterViewConfig> CharacterViewConfigs;
    std::vector<CharacterRarityViewConfig> RarityViewConfigs;
    SharedVFXConfig SharedVFX;
};

} // namespace Corvel
