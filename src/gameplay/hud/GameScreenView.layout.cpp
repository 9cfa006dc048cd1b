/*
 * Builds the match screen in two looks that share one shell. The shell makes the fading content,
 * the group of widgets that lets clicks through, the places on the left edge and the pause button.
 * The counters are then stacked into that group, and each look adds its own leaderboard, banners
 * and break clock. The shell has to come first, because the later steps hang their nodes on the
 * canvas group and the clock place that it stores in the view. Widgets that the view switches on
 * together are gathered in one list along the way, and the draft is woken last, once the tree is
 * whole.
 */
#include "gameplay/hud/GameScreenView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/HudVariants.h"
#include "gameplay/hud/counters/CurrencyVariantView.h"
#include "gameplay/hud/counters/GameplayKillCountView.h"
#include "gameplay/hud/counters/HudCounter.h"
#include "gameplay/hud/hints/ControlHintsView.h"
#include "gameplay/hud/leaderboard/LiveLeaderboard.h"
#include "gameplay/hud/light/LightLayout.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/hud/notifications/BreakTimeClockView.h"
#include "gameplay/hud/notifications/DeathNoticeView.h"
#include "gameplay/hud/notifications/GameplaySkinNotificationView.h"
#include "gameplay/hud/notifications/ResumeCountdownView.h"
#include "gameplay/hud/reskin/BreakTimeCounterView.h"
#include "gameplay/hud/reskin/ReskinLeaderboardView.h"
#include "gameplay/hud/reskin/ReskinNotificationController.h"
#include "gameplay/match/notifications/Activable.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "gameplay/match/notifications/GameplayNotificationView.h"
#include "gameplay/match/pause/PlayerPause.h"
#include "meta/events/collecttowin/CollectToWinHudView.h"
#include "meta/missions/weekly/MissionsNotificationView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/layout/BannerFitters.h"
#include "ui/playerhud/NameTagClearance.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

using namespace Kit;

namespace {

/// From the top of the screen, where the bar and its percentage come first.
constexpr float WidgetsTop = 236.f;
// Measured from the top edge with up as positive, so a greater drop is a smaller number. The clock
// and the collect-to-win widget share this height.
constexpr float ClockY = -530.f;
// Higher than the usual clock, since this anchor hangs from the middle of the top edge and not
// from the left.
constexpr float LightClockY = -300.f;
/// From the bottom: above the minimap, and out of the way of the toasts.
constexpr float BannerY = 440.f;
constexpr float MissionsBannerY = 460.f;
constexpr float IntroSlideDistance = 400.f;
constexpr float PauseButtonSize = 120.f;

// A place has no size of its own: it is a point on the edge, and whatever is built in it spreads
// from there.
Widget<> LeftEdgePlace(Node& gui, std::string name, float y) {
    return Group(gui, std::move(name)).Size(0.f).On(Anchor::TopLeft, 0.f, y);
}

/// The screen above the advertisement banner while one shows: the map rises over it, and what stands above the map
/// has to rise with it.
Widget<> AboveAdvertisement(Node& gui, std::string name) {
    // The room fills its parent and carries the adjuster itself, so a child anchored to its bottom
    // edge moves with the room and needs no adjuster of its own.
    const auto room = Group(gui, std::move(name)).Fill();
    room.Add<BannerHeightAdjuster>();
    return room;
}

/// Above the map in the corner, clear of the scores at the top.
Widget<> MissionsBannerPlace(Node& gui) {
    const auto room = AboveAdvertisement(gui, "MissionsBannersRoom");
    return Group(room, "MissionsBanners").Size(0.f).On(Anchor::Bottom, 0.f, MissionsBannerY);
}

Widget<> BannerPlace(Node& gui) {
    const auto room = AboveAdvertisement(gui, "BannersRoom");
    return Group(room, "Banners").Size(0.f).On(Anchor::BottomLeft, 0.f, BannerY);
}

// Both looks put their leaderboard here, level with the counters on the other side because both
// start at `WidgetsTop`.
Widget<> LeaderboardPlace(Node& gui) {
    return Group(gui, "Ranking").Size(480.f, 360.f).At(Anchor::TopRight, 0.f, WidgetsTop);
}

} // namespace

// Makes what both looks share and fills the references that the rest of the build reads.
// `_rootCanvasGroup` and `_breaktimeClock` are used right after this returns, so nothing else may
// be built before it.
GameScreenView& GameScreenView::BuildShell(Node& root) {
    auto& view = root.Add<GameScreenView>();
    // The joystick lies under this screen, and must answer from the first frame.
    view.SetBlocksRaycastDuringTransition(false);
    Node& content = view.CreateContent(UITransitions::Fade());
    const auto gui = FadeGroup(content, "Gui");
    // Touches must fall through the widgets to the joystick below. A control that has to be
    // clicked therefore cannot live in this group.
    gui->SetBlocksRaycasts(false);
    view._rootCanvasGroup = gui;
    view._gameplayUiCanvas = gui.Add<Canvas>();
    view._enableables.emplace_back(GameplayMinimapView::Build(gui));
    view._enableables.emplace_back(ControlHintsView::Build(gui));
    // The clock and the collect-to-win widget stand on the same spot; the reskinned look hands
    // both to one counter view.
    view._breaktimeClock = LeftEdgePlace(gui, "Clock", ClockY);
    view._collectToWinHudView = LeftEdgePlace(gui, "CollectToWin", ClockY).Add<CollectToWinHudView>();
    view._deathNotice = DeathNoticeView::Build(gui);

    // The one control of the match that takes a click; the rest of the screen steers.
    auto& pause = root.Add<PlayerPause>(ResumeCountdownView::Build(gui));
    // Hangs from `content`, beside the group that lets touches through. It still fades with the
    // screen, but its button can be clicked.
    const auto pauseCorner = Group(content, "Pause").Fill();
    // Like the map, the button keeps clear of the advertisement banner while one shows.
    pauseCorner.Add<BannerHeightAdjuster>();
    const auto pauseButton = IconButton(pauseCorner.GetNode(), "PauseButton", "pause", Tones::Night, PauseButtonSize)
                                 .At(Anchor::BottomRight, Theme::Margin, Theme::Margin);
    // The tags of the players passing under the corner give way to it, as to the map in the other.
    pauseButton.Add<NameTagClearance>();
    PressOnEscape(pauseButton);
    // The handler holds `pause` by reference and is subscribed under it as well. Both the
    // component and the button belong to the tree under `root`.
    Handle<UIButtonView>(pauseButton)->Click.Subscribe(&pause, [&pause] { pause.Pause(); });
    view._pauseButton = pauseButton;
    return view;
}

// Needs the shell's canvas group. `notifications` goes to the kill counter alone, and is null in
// the look that has no reskin controller.
void GameScreenView::BuildCounters(Handle<ReskinNotificationController> notifications) {
    const auto column = Column(_rootCanvasGroup->Owner(), 22.f)
                            .Named("Counters")
                            .Size(HudCounter::Size.x, 240.f)
                            .At(Anchor::TopLeft, 52.f, WidgetsTop)
                            .Align(Anchor::Top);
    column.Add<LightCountersLayoutPaddingAdjuster>(Insets{.top = 20.f});
    _verticalLayoutLeft = column;
    // Each slot has the fixed size of a counter, so the column keeps its spacing whichever variant
    // is built inside.
    const auto slot = [&column](std::string name) {
        return Group(column, std::move(name)).Size(HudCounter::Size.x, HudCounter::Size.y);
    };

    const auto kills = Make<GameplayKillCountView>(slot("Kills"), "Variant", std::move(notifications));
    kills->SetCohorts(HudVariants::CounterCohorts(HudVariants::Kills));
    // The slot is kept in the view as well as the counter in it, so the whole coin place can be
    // reached apart from its variant.
    _currencySceneObjectLeft = slot("Coins");
    const auto coins = Make<GameplayCurrencyView>(*_currencySceneObjectLeft, "Variant");
    coins->SetCohorts(HudVariants::CounterCohorts(HudVariants::Coins));
    _currencyView = coins;

    auto& intro = column.Add<LightCountersIntroAnimator>();
    // The targets are the views inside the slots, not the slots. The column places the slots, so
    // the slide does not compete with its layout.
    intro.AddTarget(kills.GetRect(), IntroSlideDistance, 0.1f);
    intro.AddTarget(coins.GetRect(), IntroSlideDistance, 0.2f);
    // Appended, because the shell has already put the minimap and the hints in this list.
    _enableables.insert(_enableables.end(), {*kills, *coins, intro});
}

Ref<GameScreenView> GameScreenView::Build(Node& parent) {
    Draft root(parent, "GameScreen");
    GameScreenView& view = BuildShell(root);
    Node& gui = view._rootCanvasGroup->Owner();
    view.BuildCounters(nullptr);

    auto& leaderboard = LeaderboardPlace(gui).Add<LeaderboardContainerView>();
    leaderboard.SetCohorts(HudVariants::LeaderboardCohorts());
    view._enableables.emplace_back(leaderboard);

    auto& notifications = gui.Add<GameplayNotificationController>();
    // Registers a notification and gives its place a second anchor for the light look. That anchor
    // is made beside the place, in the same parent: for the banners this is the room that rises
    // over the advertisement, for the clock it is the group itself.
    const auto add = [&](GameplayNotificationView& notification, Node& place, Anchor lightAnchor, float lightY) {
        Node& room = place.Parent() ? *place.Parent() : gui;
        place.Add<LightNotificationLayoutAnchor>(*Group(room, "LightAnchor").Size(0.f).On(lightAnchor, 0.f, lightY));
        notifications.AddView(notification);
        view._enableables.emplace_back(notification);
    };
    Node& banners = BannerPlace(gui);
    add(*GameplaySkinNotificationView::Build(banners), banners, Anchor::Bottom, BannerY);
    // Registered by hand and not through `add`, as this banner gets no anchor for the light look.
    auto& missions = *MissionsNotificationView::Build(MissionsBannerPlace(gui));
    notifications.AddView(missions);
    view._enableables.emplace_back(missions);
    add(*BreakTimeClockView::Build(*view._breaktimeClock), *view._breaktimeClock, Anchor::Top, LightClockY);
    return root.Wake(view);
}

// The same shell and counters, but one reskin controller, built in the banner place, takes the
// part of the separate notification views and is passed on to the kill counter.
Ref<GameScreenView> GameScreenView::BuildReskin(Node& parent) {
    Draft root(parent, "GameScreenReskin");
    GameScreenView& view = BuildShell(root);
    Node& gui = view._rootCanvasGroup->Owner();
    view.BuildCounters(ReskinNotificationController::Build(BannerPlace(gui)));
    view._enableables.emplace_back(ReskinLeaderboardView::Build(LeaderboardPlace(gui)));
    BreakTimeCounterView::Build(*view._breaktimeClock, *view._collectToWinHudView);
    return root.Wake(view);
}

} // namespace Corvel
