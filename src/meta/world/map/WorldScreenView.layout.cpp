/*
 * Builds the map screen's node tree and hands the view handles to the parts it changes later.
 * Build lays down the sea, the clipped map with its pin and the zoom buttons, then has
 * BuildHeading and BuildCard add the title, the progress bar and the country card. Texts and flags
 * start out empty here. The view is woken last, when its handles are set.
 */
#include "meta/world/map/WorldScreenView.h"

#include "engine/scene/Template.h"
#include "meta/levelend/Celebration.h"
#include "meta/world/map/WorldMapGraphic.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/effects/UIWaveDeform.h"
#include "ui/kit/Kit.h"
#include "ui/layout/BannerFitters.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Vector2 PinFlagSize{112.f, 88.f};
constexpr float PinFlagBorder = 7.f;
/// How far the free end swings, in the flag's heights.
constexpr float PinFlagWave = 0.08f;

} // namespace

Ref<WorldScreenView> WorldScreenView::Build(Node& parent) {
    Draft root(parent, "World");
    auto& view = root->Add<WorldScreenView>();
    Node& content = view.CreateContent(UITransitions::Slide());
    Sea(content);

    const auto map = Make<WorldMapGraphic>(Group(content, "Window").Clip(), "Map").Fill();
    view._map = map;

    // The pin is a child of the map, so it moves along with it. It has no size of its own, so the
    // offsets of its parts count from the marked point: the pole, 130 long and centred at 65, runs
    // from 0 to 130, and the flag, 112 wide and centred at 51, begins at -5, the pole's left edge.
    const auto pin = Group(map, "Pin").Size(0.f).On(Anchor::Center);
    view._pin = pin;
    Disc(pin, Theme::Ink, 26.f).On(Anchor::Center);
    Box(pin, Theme::Ink, 5.f).Size(10.f, 130.f).On(Anchor::Center, 0.f, 65.f);
    const auto banner = Box(pin, Theme::Ink, 12.f).Size(PinFlagSize.x, PinFlagSize.y).On(Anchor::Center, 51.f, 110.f);
    const auto flag = Icon(banner, {}).Fill(PinFlagBorder);
    // Border and picture wave together, and the border passed here has to match the picture's
    // inset above. With a height of 88 the free end swings by 0.08 * 88, about 7 units.
    UIWaveDeform::WaveFlag(banner, flag, PinFlagSize.y, PinFlagBorder, PinFlagWave);
    view._pinFlag = flag;

    view._zoomIn = SymbolButton(content, "ZoomIn", "plus").At(Anchor::TopRight, Theme::Margin, 440.f);
    view._zoomOut = SymbolButton(content, "ZoomOut", "minus").At(Anchor::TopRight, Theme::Margin, 570.f);
    view.BuildHeading(content);
    view.BuildCard(content);
    view._confetti = Celebration::BuildConfetti(content);
    return root.Wake(view);
}

void WorldScreenView::BuildHeading(Node& parent) {
    _title = Ribbon(parent, {}).Size(860.f, 140.f).At(Anchor::Top, 0.f, 160.f).label;
    // A long country's name takes a second line rather than shrink to a body's size on one: the ribbon has the height
    // for two lines of that, and the conquest is the screen's news.
    _title->SetWrapping(true);
    _title->SetWrapsBelow(Theme::BodyText);
    _title->SetBalancedLines(true);
    const auto bar = Bar(parent, Tones::Reward).Width(560.f).At(Anchor::Top, 0.f, 330.f);
    Icon(bar, "world", 100.f).On(Anchor::Left);
    _ownedFill = bar.fill;
    _ownedCount = bar.label;
}

void WorldScreenView::BuildCard(Node& parent) {
    // The card keeps clear of the advertisement banner while one shows.
    const auto dock = Group(parent, "CardDock").Fill();
    dock.Add<BannerHeightAdjuster>();
    auto card = Panel(dock).Named("Country").Width(1008.f).At(Anchor::Bottom);
    // The side paddings leave 1008 - 2 * 36 = 936 units for the row and the button.
    AsColumn(card, Theme::Gap, {.left = 36.f, .bottom = 50.f, .right = 36.f, .top = 36.f});
    _card = card.HugHeight();

    const auto row = Row(card).Height(170.f);
    const auto previous = SymbolButton(row, "Previous", "chevron-left");
    _previous = previous;
    _flag = Icon(Box(row, Theme::Tray, 18.f).Size(168.f, 132.f), {}).Fill(12.f);
    // The words take the width that the flag and the two arrows leave. In the row's 170 units the
    // name fills 8 to 92 and the status the last 78, from 92 on, so a change to one height has to
    // be matched in the other.
    const auto words = Group(row, "Words").Grow().Tall();
    _name = Text(words, {}, 66.f).Dock(Anchor::Top, 84.f, 8.f).Align(Anchor::Left).Named("Name");
    _status = Note(words, {}, 40.f).Dock(Anchor::Bottom, 78.f).Align(Anchor::Left).Named("Status");
    const auto next = SymbolButton(row, "Next", "chevron-right");
    _next = next;

    const auto confirm = TextButton(card, "Confirm", {}, Tones::Go, ButtonSize::Large).Wide();
    PressOnEnter(confirm);
    _confirm = confirm;
    _confirmButton = confirm;
    _confirmText = confirm.label;
}

} // namespace Corvel
