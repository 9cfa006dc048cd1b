/*
 * Plays the mission banners and the claim animation on a test canvas and checks them at chosen
 * moments. Each view is built under the canvas root, started with a show or animate call and then
 * carried forward by RunSeconds. The waits sit just before or after a turning point, so changing a
 * duration in a view means working them out again. Counters in the callbacks show that an
 * animation reports its end once, even when it is replayed or cut short.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/daily/AchievementNotificationLayout.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "meta/missions/weekly/MissionModel.h"
#include "meta/missions/weekly/MissionsLevelEndView.h"
#include "meta/missions/weekly/MissionsListItemCursorView.h"
#include "meta/missions/weekly/MissionsNotificationView.h"
#include "social/notifications/NotificationRequest.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

using MissionBanners = CanvasFixture<EngineTest>;

TEST_F(MissionBanners, CompletedMissionsShowOneAfterAnotherAndADisabledQueueEmpties) {
    const auto banners = WeeklyMissionsNotificationController::Build(_root);
    // The first banner plays at once and the other two wait. After 2.1 seconds the second has left
    // the queue and after 4.2 the third, which is still playing when the queue is empty.
    for (int each = 0; each < 3; ++each) {
        banners->Show(nullptr);
    }
    EXPECT_TRUE(banners->IsPlaying());
    EXPECT_EQ(banners->QueuedCount(), 2u);
    RunSeconds(2.1f);
    EXPECT_EQ(banners->QueuedCount(), 1u);
    RunSeconds(2.1f);
    EXPECT_EQ(banners->QueuedCount(), 0u);
    EXPECT_TRUE(banners->IsPlaying());

    // The third banner is still up, so this one is queued. Disabling the owner drops both the
    // banner on show and the waiting one.
    banners->Show(nullptr);
    banners->Owner().SetActive(false);
    EXPECT_EQ(banners->QueuedCount(), 0u);
    EXPECT_FALSE(banners->IsPlaying());
}

TEST_F(MissionBanners, AnAchievementBannerTurnsFromThePreviousTierAndKeepsOneTapAction) {
    const auto layout = AchievementNotificationLayout::Build(_root);
    // The fill is held between 0 and 1, so the gauge can neither outgrow its frame nor get a
    // negative width.
    EXPECT_FLOAT_EQ(layout->WidthForFill(1.5f), layout->GaugeFullWidth);
    EXPECT_FLOAT_EQ(layout->WidthForFill(-1.f), 0.f);

    NotificationRequest request("Play 150 games", {}, 2, 2.f);
    int first = 0;
    int second = 0;
    layout->SetVisible(request, [&first] { ++first; }, true);
    EXPECT_TRUE(layout->Owner().ActiveSelf());
    // The request is for tier 2, but the banner opens on tier 1 and turns to 2 during the
    // transition.
    EXPECT_EQ(layout->ShownTier(), 1);
    RunSeconds(AchievementNotificationLayout::TransitionDuration + 0.1f);
    EXPECT_EQ(layout->ShownTier(), 2);

    // Showing the banner again replaces the tap action instead of adding one, so a single click
    // raises only the second counter.
    layout->SetVisible(request, [&second] { ++second; }, true);
    layout->Owner().GetInChildren<UIButtonView>()->Click.Raise();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    layout->SetVisible(request, {}, false);
    EXPECT_FALSE(layout->Owner().ActiveSelf());
}

TEST_F(MissionBanners, TheMatchBannerHoldsTwoSecondsAndAReplayFinishesOnce) {
    auto& controller = _root.Add<GameplayNotificationController>();
    const auto view = MissionsNotificationView::Build(_root);
    controller.AddView(*view);
    int completed = 0;
    view->Completed.Subscribe([&completed] { ++completed; });

    view->ShowInGameMissionCompleted(nullptr);
    EXPECT_TRUE(view->IsPlaying());
    EXPECT_TRUE(view->Parent().ActiveSelf());
    RunSeconds(1.f);
    // Played again before its hold ends, it holds two seconds from then.
    view->ShowInGameMissionCompleted(nullptr);
    RunSeconds(1.5f);
    // 2.5 seconds have passed since the first call and 1.5 since the replay. The first hold would
    // have ended at 2, so it no longer counts; the replay ends by 3.1, with one completion for
    // both.
    EXPECT_TRUE(view->IsPlaying());
    EXPECT_EQ(completed, 0);
    RunSeconds(0.6f);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(view->Parent().ActiveSelf());

    view->ShowInGameMissionCompleted(nullptr);
    // Deactivating a running banner still completes it. The wait runs past the end of its hold to
    // show that no second completion follows.
    view->Deactivate();
    EXPECT_FALSE(view->IsPlaying());
    RunSeconds(2.5f);
    EXPECT_EQ(completed, 2);
}

TEST_F(MissionBanners, TheLevelEndStackBringsEachMissionForwardAndTicksItOff) {
    const auto view = MissionsLevelEndView::Build(_root);
    EXPECT_FALSE(view->Owner().ActiveSelf());
    std::vector<Ref<MissionInstanceModel>> missions;
    for (int each = 0; each < 3; ++each) {
        missions.push_back(MakeRef<MissionInstanceModel>(MakeRef<MissionModel>(), 30));
    }
    view->Show(missions);
    ASSERT_EQ(view->ItemCount(), 3u);
    const auto& items = view->Items();
    struct Place {
        float alpha;
        float scale;
        float y;
    };
    // Reads the item afresh at each call, so the same helper serves all steps. Hide empties the
    // stack, so it is used only before that.
    const auto placeOf = [&items](size_t index) {
        const Node& item = items[index]->Owner();
        return Place{item.Get<CanvasGroup>()->Alpha(), item.LocalScale().x, item.LocalPosition().y};
    };
    // From one place to the next, alpha drops by 0.3, scale by 0.05 and height by 8.5. A step
    // moves the stack up one place, which is why the third item later shows 0.4, the starting
    // alpha of the second.
    const Place start[] = {{0.7f, 0.95f, -8.5f}, {0.4f, 0.9f, -17.f}, {0.1f, 0.85f, -25.5f}};
    for (size_t index = 0; index < 3; ++index) {
        EXPECT_NEAR(placeOf(index).alpha, start[index].alpha, 1e-4f) << index;
        EXPECT_NEAR(placeOf(index).scale, start[index].scale, 1e-4f) << index;
        EXPECT_NEAR(placeOf(index).y, start[index].y, 1e-4f) << index;
    }
    // Later missions lie behind earlier ones.
    EXPECT_EQ(items[2]->Owner().SiblingIndex(), 0);
    EXPECT_FLOAT_EQ(view->Owner().Get<CanvasGroup>()->Alpha(), 0.f);

    // The first step brings the first mission to the front.
    RunSeconds(MissionsLevelEndView::ShowDelaySeconds + 0.7f);
    EXPECT_FLOAT_EQ(view->Owner().Get<CanvasGroup>()->Alpha(), 1.f);
    EXPECT_NEAR(placeOf(0).scale, 1.f, 1e-4f);
    EXPECT_NEAR(placeOf(0).y, 0.f, 1e-4f);
    EXPECT_NEAR(placeOf(2).alpha, 0.4f, 1e-4f);
    // The second sends it off and brings the next one forward.
    RunSeconds(MissionsLevelEndView::StepSeconds);
    EXPECT_NEAR(placeOf(0).alpha, 0.f, 1e-4f);
    EXPECT_NEAR(placeOf(0).y, 10.f, 1e-4f);
    EXPECT_NEAR(placeOf(1).scale, 1.f, 1e-4f);
    // Three rounds for three missions: the last stays in front.
    RunSeconds(MissionsLevelEndView::StepSeconds * 3);
    EXPECT_NEAR(placeOf(2).scale, 1.f, 1e-4f);
    EXPECT_NEAR(placeOf(2).alpha, 1.f, 1e-4f);

    view->Hide();
    EXPECT_EQ(view->ItemCount(), 0u);
    EXPECT_FALSE(view->Owner().ActiveSelf());
}

TEST_F(MissionBanners, TheClaimCardLandsOnItsTargetAndFinishesOnceHoweverItEnds) {
    const auto cursor = MissionsListItemCursorView::Build(_root);
    // Row and target hang on opposite edges of the canvas, so the card has a real distance to
    // cover.
    auto row = Kit::Group(_root, "Row").Size(800.f, 200.f).At(Anchor::Bottom, 0.f, 100.f);
    auto target = Kit::Group(_root, "Target").Size(100.f, 100.f).At(Anchor::Top, 0.f, 100.f);
    int reached = 0;
    int completed = 0;
    cursor->Animate(row.GetNode(), target.GetRect(), [&completed] { ++completed; }, [&reached] { ++reached; });
    EXPECT_TRUE(cursor->Owner().ActiveSelf());
    RunSeconds(0.5f);
    EXPECT_EQ(reached, 0);
    RunSeconds(0.6f);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(cursor->Owner().ActiveSelf());
    // The card is hidden after landing but not moved back, so its position can still be compared
    // with the target's.
    EXPECT_NEAR(glm::distance(cursor->Owner().Position(), target.GetNode().Position()), 0.f, 0.5f);

    // A flight cut short by the next one still finishes, once.
    cursor->Animate(row.GetNode(), target.GetRect(), [&completed] { ++completed; }, {});
    RunSeconds(0.3f);
    // Starting the next flight finishes the running one at once, before a frame has passed. This
    // flight has no callbacks, so the count must still be 2 when it is over.
    cursor->Animate(row.GetNode(), target.GetRect(), {}, {});
    EXPECT_EQ(completed, 2);
    RunSeconds(1.2f);
    EXPECT_EQ(completed, 2);
}

} // namespace

} // namespace Corvel
