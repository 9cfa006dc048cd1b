#include "meta/missions/weekly/MissionsDaysListView.h"

#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int DayCount = 7;
constexpr float StripHeight = 160.f;
constexpr float CellWidth = (Theme::ScreenWidth - 2.f * Theme::Margin) / DayCount;
constexpr float PrizeSize = 76.f;
/// A smaller icon than elsewhere leaves the amount, "2000" at most, large enough to read in so small a cell.
constexpr float PrizeAmountShare = 0.44f;

} // namespace

Ref<MissionsDayView> MissionsDayView::Build(Node& parent, std::string name) {
    auto slot = Group(parent, std::move(name)).Size(CellWidth, StripHeight);
    auto& view = slot.Add<MissionsDayView>();
    auto cell = Card(slot).Named("Cell").Size(OtherSize).On(Anchor::Center);
    view._cell = cell.GetRect();
    view._outline = Frame(cell, Colors::White, Theme::SmallCorner, 8.f).Fill();
    const auto column = Column(cell, 0.f).Fill().Pad(Insets::All(6.f)).Align(Anchor::Center);
    view._dayText = Title(column, {}, 32.f);
    view._prizeView = MissionsV2RewardView::Build(column, PrizeSize, PrizeAmountShare);
    view._overlay = Box(cell, Theme::Ink.WithAlpha(0.5f), Theme::SmallCorner).Named("Overlay").Fill();
    // Over the claimed prize, under the day's name.
    view._checkmark = Symbol(cell, "check", 64.f).Named("Checkmark").On(Anchor::Bottom, 0.f, 42.f);
    // On the cell's corner, as on a locked tab, leaving the day's name and its prize in sight: it hangs over the edge
    // into the gap beside the cell, clear of a four-figure amount.
    view._lock = Icon(cell, "lock", 40.f).Named("Lock").On(Anchor::BottomRight, -4.f, 6.f);
    view._button = AsButton(cell)->Owner().Get<UIButtonView>();
    return view;
}

Ref<MissionsDaysListView> MissionsDaysListView::Build(Node& parent) {
    auto strip = Row(parent, 0.f).Named("Days").Height(StripHeight).Wide().Align(Anchor::Center);
    auto& view = strip.Add<MissionsDaysListView>();
    for (int index = 0; index < DayCount; ++index) {
        view._days.push_back(MissionsDayView::Build(strip, "Day" + std::to_string(index)));
    }
    return view;
}

} // namespace Corvel
