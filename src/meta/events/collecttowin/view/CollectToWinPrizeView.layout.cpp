/*
 * Builds a prize cell with its coin, gem and chest parts stacked in the same space, so that
 * SetPrize only has to switch them on or off. The glow is added before them and lies behind.
 */
#include "meta/events/collecttowin/view/CollectToWinPrizeView.h"

#include "chests/ChestUIView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float CellSize = 150.f;

} // namespace

Ref<CollectToWinPrizeView> CollectToWinPrizeView::Build(Node& parent) {
    Draft draft(parent, "Prize");
    Place(*draft).Size(CellSize, CellSize);
    auto& view = draft->Add<CollectToWinPrizeView>();
    // Sits on the cell's root, so SetHidden fades the glow along with the prize.
    view.canvasGroup = draft->Add<CanvasGroup>();
    view._sparkles = Glow(*draft, Theme::Gold.WithAlpha(0.6f), CellSize * 1.2f).On(Anchor::Center);

    const auto coins = Group(*draft, "Coins").Fill();
    view.coinParent = coins;
    view.coinImage = Icon(coins, "CO", 110.f).On(Anchor::Center, 0.f, 16.f);
    view.coinText = Title(coins, {}, Theme::BodyText).At(Anchor::Bottom, 0.f, -6.f);

    const auto gems = Group(*draft, "Gems").Fill();
    view.gemParent = gems;
    view.gemImage = Icon(gems, "GE", 110.f).On(Anchor::Center, 0.f, 16.f);
    view.gemText = Title(gems, {}, Theme::BodyText).At(Anchor::Bottom, 0.f, -6.f);

    const auto chest = Group(*draft, "Chest").Fill();
    view._chestParent = chest;
    // Built for currency prizes too, which lets SetClaimed call it without asking what the cell
    // shows.
    view._chestView = ChestUIView::Build(chest, CellSize);
    Place(view._chestView->Owner()).On(Anchor::Center);

    view.skinParent = Group(*draft, "Skin").Fill().Hidden();
    // A point without size at the cell's centre, from which CoinGemPosition takes the start of a
    // currency burst.
    view.spawnPosition = Group(*draft, "Burst").Size(0.f).On(Anchor::Center);
    return draft.Wake(view);
}

} // namespace Corvel
