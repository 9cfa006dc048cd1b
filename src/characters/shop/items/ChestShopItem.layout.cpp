/*
 * Builds a chest offer in the look of its rarity and fills the handles that Setup and the
 * highlight use. Cost and card count stay empty until Setup, while art, tone and rarity text are
 * chosen here from one table.
 */
#include "characters/shop/items/ChestShopItem.h"

#include "characters/shop/items/ShopItemParts.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

#include <array>

namespace Corvel {

using namespace Kit;
using namespace ShopItemParts;

namespace {

struct ChestLook {
    std::string_view Art;
    std::string_view RarityTerm;
    Tone Face;
};

// Looked up by the rarity's numeric value, so the rows must stay in the enum's order and a new
// rarity needs a row here.
constexpr std::array<ChestLook, 4> Looks{{
    {"chests/common", "CharacterPowers/cp_rarity_0", Tones::Mint},
    {"chests/rare", "CharacterPowers/cp_rarity_1", Tones::Neutral},
    {"chests/epic", "CharacterPowers/cp_rarity_2", Tones::Special},
    {"chests/legendary", "CharacterPowers/cp_rarity_3", Tones::Reward},
}};

} // namespace

Ref<ChestShopItem> ChestShopItem::Build(Node& parent, CharacterRarityType rarity) {
    Draft root(parent, "Chest");
    auto& item = Place(root).Size(DealWidth, PackHeight).Add<ChestShopItem>();
    item._rarity = rarity;
    // A rarity without a row makes at() throw std::out_of_range instead of reading past the table.
    const ChestLook& look = Looks.at(static_cast<std::size_t>(rarity));
    const auto face = Face(root, look.Face);
    item._button = AsButton(face);
    item._rarityLabel = Title(face, std::string(look.RarityTerm), Theme::BodyText).At(Anchor::Top, 0.f, 18.f);
    Glow(face, Colors::White.WithAlpha(0.5f), 300.f).On(Anchor::Center, 0.f, 10.f);
    // The group carries the position and the picture fills it, so the highlight can move and scale
    // the group as a whole.
    const auto chest = Group(face, "Icon").Size(230.f).On(Anchor::Center, 0.f, 10.f);
    Icon(chest, look.Art, 230.f).Fill();
    item._chestIcon = chest;
    // Read only after the chest has been placed, since this height is what the highlight returns
    // to. The bubble's height below follows the same rule.
    item._chestRestY = chest.GetRect().AnchoredPosition().y;

    const auto bubble = Box(face, Colors::White, RoundedBox::Round).Size(150.f, 70.f).At(Anchor::TopRight, 18.f, 90.f);
    const auto gain = Row(bubble, 4.f).On(Anchor::Center);
    Icon(gain, "cards", 46.f);
    item._gainLabel = Kit::Text(gain, {}, Theme::SmallText);
    item._cardsBubble = bubble;
    item._bubbleRestY = bubble.GetRect().AnchoredPosition().y;

    const auto price = Box(face, Tones::Go.face, Theme::SmallCorner).Size(300.f, 86.f).At(Anchor::Bottom, 0.f, 20.f);
    item._costLabel = Title(price, {}, Theme::BodyText).Fill();
    return root.Wake(item);
}

} // namespace Corvel
