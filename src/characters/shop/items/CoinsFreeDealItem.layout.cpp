/*
 * Builds the coin slot's card, whose face is both the button and the target of the shine. The
 * video footer and the countdown share one place at the bottom, and SetupCoinDeal shows one of
 * them at a time.
 */
#include "characters/shop/items/CoinsFreeDealItem.h"

#include "characters/shop/items/ShopItemParts.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;
using namespace ShopItemParts;

Ref<CoinsFreeDealItem> CoinsFreeDealItem::Build(Node& parent) {
    Draft root(parent, "CoinsDeal");
    auto& item = Place(root).Size(DealWidth, DealHeight).Add<CoinsFreeDealItem>();
    const auto face = DealFace(root, Tones::Neutral, "Shop/VideoCoins", Tones::Reward);
    item._flare = face;
    item._button = AsButton(face);
    Glow(face, Theme::Gold.WithAlpha(0.7f), 300.f).On(Anchor::Center, 0.f, 60.f);
    Icon(face, "rewards/coins-5", 200.f).On(Anchor::Center, 0.f, 60.f);
    const auto amount = Title(face, {}, 84.f).On(Anchor::Center, 0.f, -60.f);
    item._amountLabel = amount;
    // White at both ends until SetupCoinDeal sets the ready or the locked colours.
    item._amountGradient = &amount.Add<GradientEffect>(Colors::White, Colors::White);

    // The icon that this returns is not kept, because the footer is shown and hidden as a whole
    // through _redeemableUi.
    VideoFooter(face, item._redeemableUi);
    // The same size and place as the plate that Footer builds, so it starts hidden to keep the two
    // from overlapping.
    const auto waiting = Group(face, "Waiting").Size(360.f, 96.f).At(Anchor::Bottom, 0.f, 24.f).Hidden();
    item._timer = Countdown(waiting);
    item._lockedUi = waiting;
    return root.Wake(item);
}

} // namespace Corvel
