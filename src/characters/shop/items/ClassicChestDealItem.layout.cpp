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
    const auto face = Face(root, Tones::Special);
    item._flare = face;
    item._button = AsButton(face);
    Ribbon(face, "Shop/ClassicChest", Tones::Pink).Size(360.f, 96.f).At(Anchor::Top, 0.f, -20.f);
    Glow(face, Colors::White.WithAlpha(0.6f), 300.f).On(Anchor::Center, 0.f, 40.f);
    Icon(face, "chest", 230.f).On(Anchor::Center, 0.f, 40.f);

    const auto price = Box(face, Tones::Go.face, Theme::SmallCorner).Size(360.f, 96.f).At(Anchor::Bottom, 0.f, 24.f);
    const auto words = Row(price, 12.f).On(Anchor::Center);
    item._currencyIcon = Icon(words, "coin", 72.f);
    item._amountLabel = Title(words, {}, Theme::BodyText);
    item._priceFooter = price;

    const auto video =
        Box(face, Tones::Reward.face, Theme::SmallCorner).Size(360.f, 96.f).At(Anchor::Bottom, 0.f, 24.f).Hidden();
    const auto free = Row(video, 16.f).On(Anchor::Center);
    item._rvIcon = Icon(free, "video", 72.f);
    Title(free, "Free", Theme::BodyText);
    item._rvFooter = video;
    return root.Wake(item);
}

} // namespace Corvel
