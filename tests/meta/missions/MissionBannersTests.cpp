#include "meta/missions/daily/AchievementNotificationLayout.h"
#include "meta/missions/daily/WeeklyMissionsNotificationController.h"
#include "social/notifications/NotificationRequest.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "ui/components/buttons/UIButtonView.h"

namespace Corvel {

namespace {

using MissionBanners = CanvasFixture<EngineTest>;

TEST_F(MissionBanners, CompletedMissionsShowOneAfterAnotherAndADisabledQueueEmpties) {
    const auto banners = WeeklyMissionsNotificationController::Build(_root);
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

    banners->Show(nullptr);
    banners->Owner().SetActive(false);
    EXPECT_EQ(banners->QueuedCount(), 0u);
    EXPECT_FALSE(banners->IsPlaying());
}

TEST_F(MissionBanners, AnAchievementBannerTurnsFromThePreviousTierAndKeepsOneTapAction) {
    const auto layout = AchievementNotificationLayout::Build(_root);
    EXPECT_FLOAT_EQ(layout->WidthForFill(1.5f), layout->GaugeFullWidth);
    EXPECT_FLOAT_EQ(layout->WidthForFill(-1.f), 0.f);

    NotificationRequest request("Play 150 games", {}, 2, 2.f);
    int first = 0;
    int second = 0;
    layout->SetVisible(request, [&first] { ++first; }, true);
    EXPECT_TRUE(layout->Owner().ActiveSelf());
    EXPECT_EQ(layout->ShownTier(), 1);
    RunSeconds(AchievementNotificationLayout::TransitionDuration + 0.1f);
    EXPECT_EQ(layout->ShownTier(), 2);

    layout->SetVisible(request, [&second] { ++second; }, true);
    layout->Owner().GetInChildren<UIButtonView>()->Click.Raise();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    layout->SetVisible(request, {}, false);
    EXPECT_FALSE(layout->Owner().ActiveSelf());
}

} // namespace

} // namespace Corvel
