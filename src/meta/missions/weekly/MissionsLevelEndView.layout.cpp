/*
 * Builds the level end's mission stack in two parts: an empty container for the view, made once,
 * and a card that Show requests for each mission. Cards are all placed at the centre of the
 * container, and SetData then spreads them by scale and height.
 */
#include "meta/missions/weekly/MissionsLevelEndView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ItemWidth = 820.f;
// Container and card share this size, so the front card covers the container exactly.
constexpr float ItemHeight = 150.f;
constexpr float IconDisc = 112.f;

} // namespace

Ref<MissionsLevelEndView> MissionsLevelEndView::Build(Node& parent) {
    Draft root(parent, "MissionsLevelEnd");
    Place(root).Size(ItemWidth, ItemHeight);
    auto& view = root->Add<MissionsLevelEndView>();
    view._canvasGroup = root->Add<CanvasGroup>();
    view._items = Group(root, "Items").Fill();
    // Waking comes last, when the canvas group and the items node are already stored in the view.
    return root.Wake(view);
}

Ref<MissionsLevelEndItemView> MissionsLevelEndItemView::Build(Node& parent) {
    auto card = Card(parent, Tones::Go).Named("Mission").Size(ItemWidth, ItemHeight).On(Anchor::Center);
    auto& item = card.Add<MissionsLevelEndItemView>();
    item._canvasGroup = card.Add<CanvasGroup>();
    const auto row = Row(card, 22.f).Fill().Pad(Insets::Sides(22.f, 16.f)).Align(Anchor::Left);
    const auto disc = Disc(row, Colors::White, IconDisc);
    item._icon = Icon(disc, {}, 84.f).On(Anchor::Center);
    const auto details = Column(row, 10.f).Grow().Align(Anchor::Left);
    item._title = Title(details, {}, 40.f).Align(Anchor::Left);
    // Lets a long mission description run over several lines.
    item._title->SetWrapping(true);
    const auto meter = Bar(details, Tones::Reward, Ground::Color, 44.f);
    item._progress = meter.fill;
    item._target = meter.label;
    // A child of the disc, so the tick sits on the icon's corner.
    item._checkmark = Symbol(disc, "check", 64.f).Named("Checkmark").At(Anchor::BottomRight, -14.f, -14.f);
    return item;
}

} // namespace Corvel
