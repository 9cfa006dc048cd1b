/*
 * Builds the card background with one face per rarity, then switches between them. Build creates
 * the faces hidden, and SetRarity activates the matching one and recolours the shared mask and
 * outline.
 */
#include "characters/selection/CharacterSelectionCardBackgroundView.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Color OutlineNormal = Colors::White.WithAlpha(0.55f);
constexpr Color OutlineLegendary = Theme::Gold;
constexpr Color MaskNormal = Theme::Ink.WithAlpha(0.12f);
constexpr Color MaskLegendary = Color::Hex(0xFFB020).WithAlpha(0.25f);

} // namespace

Ref<CharacterSelectionCardBackgroundView> CharacterSelectionCardBackgroundView::Build(Node& parent) {
    Draft root(parent, "CardBackground");
    Place(root).Fill();
    auto& view = root->Add<CharacterSelectionCardBackgroundView>();
    // The position in this array is the numeric value of the rarity, since SetRarity compares the
    // two. Reordering the tones or the enum alone would give cards the wrong face.
    constexpr std::array<Tone, 4> rarityTones{Tones::Mint, Tones::Neutral, Tones::Special, Tones::Reward};
    for (std::size_t index = 0; index < rarityTones.size(); ++index) {
        const auto face = Card(root, rarityTones[index]).Fill().Hidden();
        view._parents[index] = face;
    }
    view._mask = Box(root, MaskNormal, Theme::Corner).Fill({.top = 250.f});
    view._outline = Frame(root, OutlineNormal, Theme::Corner, 8.f).Fill();
    return root.Wake(view);
}

void CharacterSelectionCardBackgroundView::SetRarity(CharacterRarityType rarity) {
    const auto shown = static_cast<std::size_t>(rarity);
    // A rarity whose value lies outside 0 to 3 matches no index and leaves all the faces hidden.
    for (std::size_t index = 0; index < _parents.size(); ++index) {
        _parents[index]->SetActive(index == shown);
    }
    const bool legendary = rarity == CharacterRarityType::Legendary;
    _outline->SetColor(legendary ? OutlineLegendary : OutlineNormal);
    _mask->SetColor(legendary ? MaskLegendary : MaskNormal);
}

} // namespace Corvel
