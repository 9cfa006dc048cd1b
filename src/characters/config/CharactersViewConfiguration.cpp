/*
 * Builds the tables that say how characters, classes and rarities look, and finds entries in them.
 * From makes a new configuration out of the skins: one view for each character power skin, and one
 * for each of the five rarities. Both getters hand back pointers into the configuration's own
 * vectors, so a pointer holds only while its vector stays unchanged.
 */
#include "characters/config/CharactersViewConfiguration.h"

#include "characters/config/FindLogged.h"
#include "skins/SkinController.h"

namespace Corvel {

namespace {

CharacterRarityViewConfig RarityView(CharacterRarityType rarity, std::uint32_t rgb) {
    // The values follow the field order of the struct, so a field added in the middle shifts them.
    return {rarity, "particles/glow", "particles/rays", Color::Hex(rgb), PaintTint(Color::Hex(rgb), 0.4f)};
}

} // namespace

std::vector<CharacterClass> CharacterClass::Shipped() {
    using enum CharacterClassType;
    return {{Paint, "Paint", "classes/paint", "particles/dot", Color::Hex(0xFF7AC2)},
            {Shield, "Shield", "classes/shield", "particles/dot", Color::Hex(0x3E9BFF)},
            {Speed, "Speed", "classes/speed", "particles/dot", Color::Hex(0x9B6BFF)},
            {Vision, "Vision", "classes/vision", "particles/dot", Color::Hex(0x2FD6B8)}};
}

CharactersViewConfiguration CharactersViewConfiguration::From(const SkinController& skins) {
    using enum CharacterRarityType;
    CharactersViewConfiguration views;
    // The skin's id doubles as the view id, which is what CharacterConfig::FirstViewId gives for a
    // lookup.
    for (const Handle<SkinModel>& skin : skins.Where(&SkinModel::IsCharacterPowerSkin)) {
        views.CharacterViewConfigs.push_back({skin->Id(), skin});
    }
    views.RarityViewConfigs = {RarityView(Common, 0x3E9BFF), RarityView(Rare, 0x4FD167), RarityView(Epic, 0x9B6BFF),
                               RarityView(Legendary, 0xFFC233), RarityView(Classic, 0xA9B2CE)};
    return views;
}

std::string CharacterViewConfig::Name() const {
    // A view without a skin is named by its id.
    return Skin ? Skin->Title() : CharacterViewId;
}

const CharacterViewConfig* CharactersViewConfiguration::GetCharacterViewConfig(std::string_view characterViewId) const {
    return FindLogged(CharacterViewConfigs, &CharacterViewConfig::CharacterViewId, characterViewId,
                      "CharacterViewConfig not found for CharacterViewId: ");
}

const CharacterRarityViewConfig* CharactersViewConfiguration::GetRarityViewConfig(CharacterRarityType rarity) const {
    return FindLogged(RarityViewConfigs, &CharacterRarityViewConfig::Rarity, rarity,
                      "CharacterRarityViewConfig not found for Rarity: ");
}

} // namespace Corvel
