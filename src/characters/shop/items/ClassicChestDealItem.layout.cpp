/*
 * Builds the chest's card: one ribboned face serves as both the button and the target of the
 * shine, and carries a price footer and a video footer in the same place. The handles filled here
 * are the ones that the item's setup and refresh code works on.
 */
#include "characters/shop/items/ClassicChestDealItem.h"

#include "characters/shop/items/ShopItemParts.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;
using namespace ShopItemParts;

Ref<ClassicChestDealItem> ClassicChestDealItem::Build(Node& parent) {
    Draft root(parent, "ClassicChest");
    auto& item = Place(root).Size(DealWidth, DealHeight).Add<ClassicChestDealItem>();
    const auto face = DealFace(root, Tones::Special, "Shop/ClassicChest", Tones::Pink);
    item._flare = face;
    item._button = AsButton(face);
    Glow(face, Colors::White.WithAlpha(0.6f), 300.f).On(Anchor::Center, 0.f, 40.f);
    Icon(face, "chest", 230.f).On(Anchor::Center, 0.f, 40.f);

    const auto words = Footer(face, Tones::Go, item._priceFooter);
    // The coin stands in until SetupChestDeal sets the sprite of the price's currency, and the
    // amount beside it starts empty.
    item._currencyIcon = Icon(words, "coin", 72.f);
    item._amountLabel = Title(words, {}, Theme::BodyText);
    item._rvIcon = VideoFooter(face, item._rvFooter);
    // The two footers overlap, so one must be hidden; starting with the price matches _rvDeal,
    // which starts false.
    item._rvFooter->SetActive(false);
    return root.Wake(item);
}

} // namespace Corvel
