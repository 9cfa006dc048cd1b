/*
 * Builds the panel's node tree and hands the parts that the logic needs to the view's handles. The
 * tab strip and the panel are siblings under one root, and the panel holds the daily column and
 * the achievements list one over the other, of which one is active at a time. Inside the daily
 * column, the current missions and the content for a finished day share one body in the same way.
 * The starting visibility has to agree with the view's initial state, and waking the view comes
 * last, once its handles are set.
 */
#include "meta/missions/daily/MissionsV2PanelView.h"

#include "characters/carousel/SwipeDetector.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2MainRewardView.h"
#include "meta/missions/daily/MissionsV2SlotView.h"
#include "ui/kit/Kit.h"
#include "ui/navbar/NavBarController.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float TopInset = 230.f;
constexpr float TabsHeight = 130.f;
// Comes to 230 + 130 + 20 = 380, which leaves a gap of 20 below the tabs.
constexpr float PanelTop = TopInset + TabsHeight + 20.f;
// What remains between the panel's top and the navigation bar, less a gap of 30. OnWake reads this
// height back from the panel, so a change here also reaches the tab switch.
constexpr float DailyHeight = Theme::ScreenHeight - PanelTop - NavBarController::BarHeight - 30.f;
constexpr float Inset = 30.f;
constexpr float HeaderHeight = 110.f;
// The upper limit of achievements that can be shown, since rows are built only here and a refresh
// merely switches them on or off.
constexpr int AchievementRows = 6;
/// The time left and the new set's button, each wider than usual for the words that run long.
constexpr float HeaderItemWidth = 400.f;

// The badge's node goes out through `badge`, so the caller chooses the handle that receives it.
Widget<UIButtonView> TabButton(Node& strip, std::string name, const Caption& caption, std::string_view art,
                               Handle<Node>& badge) {
    // Both tabs grow alike and share the strip in halves, which the highlight's size and its
    // places in ApplyTab rely on.
    const auto tab = AsButton(Group(strip, std::move(name)).Grow().Tall());
    const auto row = Row(tab, 14.f).On(Anchor::Center);
    Icon(row, art, 72.f);
    Title(row, caption, 56.f);
    badge = Badge(tab).GetNode();
    return Widget<UIButtonView>(*tab->Owner().Get<UIButtonView>());
}

} // namespace

Ref<MissionsV2PanelView> MissionsV2PanelView::Build(Node& parent) {
    Draft root(parent, "MissionsPanel");
    Place(root).Fill();
    constexpr float Width = Theme::ScreenWidth - 2.f * Theme::Margin;
    // The tabs stand above the panel, whose height follows the tab.
    const auto strip =
        Box(root, Theme::Glass, Theme::Corner).Named("Tabs").Size(Width, TabsHeight).At(Anchor::Top, 0.f, TopInset);
    auto panel = Panel(root).Named("Panel").Size(Width, DailyHeight).At(Anchor::Top, 0.f, PanelTop);
    auto& view = panel.Add<MissionsV2PanelView>();
    view._inputBlocker = panel.Add<CanvasGroup>();
    auto& swipes = panel.Add<Gestures::SwipeDetector>();
    swipes._filterDownInRect = true;
    swipes._transform = panel.GetRect();
    view._swipeDetector = swipes;

    // Slightly smaller than half the strip: at a width of 1000 it is 484 wide, which leaves 8 free
    // on either side within its half of 500. The centre anchor is needed because ApplyTab places
    // it a quarter of the strip to either side of the middle.
    const auto highlight =
        Card(strip, Tones::Neutral).Named("Highlight").Size(Width * 0.5f - 16.f, TabsHeight - 16.f).On(Anchor::Center);
    view._highlight = highlight.GetRect();
    const auto tabs = Row(strip, 0.f).Fill();
    view._dailyTabButton = TabButton(tabs, "DailyTab", "Missions/DailyTab", "calendar", view._claimableMissionBadge);
    view._lifetimeTabButton =
        TabButton(tabs, "LifetimeTab", "Missions/LifetimeTab", "trophy", view._claimableAchievementBadge);

    // The daily missions.
    const auto daily = Column(panel, 22.f).Named("Daily").Fill(Inset).Align(Anchor::Top);
    view._dailyMissionsContainer = daily;
    const auto header = Row(daily, 20.f).Named("Header").Height(HeaderHeight).Wide().Align(Anchor::Left);
    // The header has room for a time and a button whose words run long; where they run longer still, the button's
    // words take a second line rather than shrink past reading.
    const auto timer = Pill(header, "clock", {}, 84.f).Width(HeaderItemWidth);
    view._headerTimer = timer.label;
    Spacer(header);
    const auto refresh = TextButton(header, "Refresh", "Missions/Refresh", Tones::Reward, ButtonSize::Small)
                             .WithIcon("video")
                             .Width(HeaderItemWidth);
    refresh.label->SetWrapping(true);
    refresh.label->SetWrapsBelow(Theme::LeastText);
    refresh.label->SetBalancedLines(true);
    view._refreshButton = refresh->Owner().Get<UIButtonView>();

    // Built before the slots, because each daily slot is given this view and its node below.
    view._mainReward = MissionsV2MainRewardView::Build(daily);
    Place(view._mainReward->Owner()).Wide();

    const auto body = Group(daily, "Body").Wide().Grow();
    const auto current = FadeGroup(body, "Current").Fill();
    view._currentMissionsContainer = current;
    const auto slots = Column(current, 20.f).Fill().Align(Anchor::Top);
    for (size_t index = 0; index < view._dailyMissionSlots.size(); ++index) {
        auto slot = MissionsV2SlotView::Build(slots, "Mission" + std::to_string(index));
        slot->MainRewardView = view._mainReward;
        slot->CompletionTarget = view._mainReward->Owner();
        view._dailyMissionSlots[index] = slot;
    }

    auto pending = FadeGroup(body, "Pending").Fill();
    view._pendingMissionsContainer = pending;
    const auto done = Column(pending, 24.f).Fill().Align(Anchor::Center);
    Icon(done, "trophy", 220.f);
    Text(done, "Missions/AllDone", 66.f);
    Text(done, "Missions/NextMissions", 46.f);
    const auto pendingTimer = Pill(done, "clock", {}, 84.f);
    view._pendingTimer = pendingTimer.label;
    // Has to start inactive: ShowPending takes this node's active flag as the current state, and
    // would otherwise skip the first fade to a finished day.
    pending.Hidden();

    // The achievements.
    auto lifetime = ScrollColumn(panel, 20.f, Insets::All(Inset)).Named("Lifetime").Fill();
    view._lifetimeMissionsContainer = lifetime;
    for (int index = 0; index < AchievementRows; ++index) {
        view._achievementSlots.push_back(
            MissionsV2SlotView::Build(lifetime.content, "Achievement" + std::to_string(index)));
    }
    // Matches the initial _currentTab, which is Daily.
    lifetime.Hidden();
    // Waking comes last because OnWake uses the buttons and the swipe detector assigned above.
    return root.Wake(view);
}

} // namespace Corvel
