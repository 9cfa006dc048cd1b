/*
 * Builds a currency pack and fills the handles its Setup and highlight use. The currency selects
 * the tones, glow and starting icon, while reward, price text and final icon come later from
 * Setup.
 */
#include "characters/shop/items/CardShopCurrencyItem.h"

#include "characters/shop/items/ShopItemParts.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/motion/Rotators.h"

namespace Corvel {

using namespace Kit;
using namespace ShopItemParts;

/// The spinner beside a price that the store has not told yet: clockwise, half a turn a second.
constexpr float LoadingDegreesPerSecond = 180.f;

Ref<CardShopCurrencyItem> CardShopCurrencyItem::Build(Node& parent, Currency currency, int itemIndex,
                                                      int fallbackItemIndex) {
    Draft root(parent, currency == Currency::GE ? "GemPack" : "CoinPack");
    auto& item = Place(root).Size(DealWidth, PackHeight).Add<CardShopCurrencyItem>();
    item._currency = currency;
    item._itemIndex = itemIndex;
    item._fallbackItemIndex = fallbackItemIndex;
    // There are only two looks: each currency other than GE gets the coin one.
    const bool isGems = currency == Currency::GE;
    const auto face = Face(root, isGems ? Tones::Paper : Tones::Land);
    // The face serves both as the button and as the surface the highlight's shine plays on.
    item._flare = face;
    item._button = AsButton(face);
    Glow(face, (isGems ? Tones::Neutral.face : Theme::Gold).WithAlpha(0.45f), 320.f).On(Anchor::Center, 0.f, 40.f);
    item._icon = Icon(face, isGems ? "rewards/gems-3" : "rewards/coins-3", 200.f).On(Anchor::Center, 0.f, 30.f);
    item._reward = Kit::Text(face, {}, 64.f).At(Anchor::Top, 0.f, 16.f);

    const auto price = Box(face, (isGems ? Tones::Go : Tones::Neutral).face, Theme::SmallCorner)
                           .Size(300.f, 86.f)
                           .At(Anchor::Bottom, 0.f, 20.f);
    item._price = Title(price, {}, Theme::BodyText).Fill();
    // The spinner hangs on the price box, not on the label. Setup deactivates the label's node
    // while the price is empty, which would hide a spinner placed beneath it.
    const auto loading = Icon(price, "loading-cloud", 64.f).On(Anchor::Center).Hidden();
    // The negative z turns it clockwise.
    loading.Add<LoadingRotation>(Vector3{0.f, 0.f, -LoadingDegreesPerSecond});
    item._priceLoadingBar = loading;
    return root.Wake(item);
}

} // namespace Corvel
