/*
 * Exercises nested pauses, an object pool, a group of banners and list statistics. The pause tests
 * work on the global time scale, so each sets the scale it starts from. The pool and banner tests
 * share a bare banner view and watch whether its node is active or alive.
 */
#include "engine/runtime/Time.h"
#include "gameplay/match/PauseController.h"
#include "gameplay/match/StatsUtils.h"
#include "gameplay/match/notifications/GameplayNotificationController.h"
#include "gameplay/match/pools/ObjectPoolManager.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

using MatchUtilitiesTest = EngineTest;

class TestBanner final : public GameplayNotificationView {
public:
    static Ref<TestBanner> Build(Node& parent) {
        auto& banner = parent.CreateChild("Banner", /*active=*/false).Add<TestBanner>();
        // The banner's own node stands in as its parent, so Parent().ActiveSelf() tells whether
        // this one banner is shown.
        banner._parent = banner.Owner();
        return banner;
    }
};

TEST_F(MatchUtilitiesTest, TheLastUnpauseRestoresTheTimeScale) {
    const auto pause = MakeRef<PauseController>();
    Time::SetScale(0.5f);
    pause->PauseGame();
    pause->PauseGame();
    pause->UnpauseGame();
    // Two pauses need two unpauses: the first leaves the scale at 0, the second brings back 0.5.
    EXPECT_EQ(Time::Scale(), 0.f);
    pause->UnpauseGame();
    EXPECT_EQ(Time::Scale(), 0.5f);

    pause->UnpauseGame();
    EXPECT_TRUE(TakeError("negative pause count"));
}

TEST_F(MatchUtilitiesTest, APauseThatFoundTimeStoppedRestoresNothing) {
    const auto pause = MakeRef<PauseController>();
    Time::SetScale(0.f);
    pause->PauseGame();
    EXPECT_TRUE(TakeError("TimeScale = 0"));
    Time::SetScale(1.f);
    // The pause found 0 and has nothing worth restoring, so the 1 set in the meantime must
    // survive.
    pause->UnpauseGame();
    EXPECT_EQ(Time::Scale(), 1.f);
}

TEST_F(MatchUtilitiesTest, APoolNeverHandsOutADestroyedOrATwiceReturnedObject) {
    auto& pools = Node::Create("Pools").Add<ObjectPoolManager>();
    pools.RegisterPrefab("banner", TestBanner::Build, 1, 0);
    // Registering has already put an object under the pool's node. Destroying it behind the pool's
    // back means Get has to pass over a dead entry.
    DestroyImmediate(pools.Owner().Child(0));

    const Handle<TestBanner> banner = pools.Get<TestBanner>("banner");
    ASSERT_TRUE(banner && banner->IsActiveAndEnabled());
    pools.Return("banner", banner);
    // A second return must not store the banner twice, or both of the next two calls to Get would
    // hand it out.
    pools.Return("banner", banner);
    EXPECT_TRUE(pools.Get<TestBanner>("banner") == banner);
    EXPECT_FALSE(pools.Get<TestBanner>("banner") == banner);

    // An object returned under an unregistered name is destroyed, which empties the handle.
    pools.Return("unknown", banner);
    RunFrames();
    EXPECT_FALSE(banner);
}

TEST_F(MatchUtilitiesTest, BannersAreHiddenTogetherWhenTheLastPassingOneEnds) {
    Node& screen = Node::Create("Screen");
    auto& controller = screen.Add<GameplayNotificationController>();
    const std::array banners{TestBanner::Build(screen), TestBanner::Build(screen), TestBanner::Build(screen)};
    banners[2]->SetShouldStayOnScreen(true);
    for (const auto& banner : banners) {
        controller.AddView(*banner);
        controller.Enqueue(*banner);
    }

    banners[0]->OnComplete();
    EXPECT_TRUE(banners[0]->Parent().ActiveSelf());
    banners[1]->OnComplete();
    for (const auto& banner : banners) {
        EXPECT_EQ(banner->Parent().ActiveSelf(), banner->ShouldStayOnScreen());
    }
}

TEST(StatsUtilsTest, DescribesAList) {
    const std::vector values{9.f, 2.f, 4.f, 5.f, 4.f, 4.f, 5.f, 7.f};
    // Sorted, the middle values are 4 and 5, hence 4.5. The mean is 5 and the squared distances
    // add up to 32; 32 / 8 = 4, whose root is 2.
    EXPECT_EQ(StatsUtils::CalculateMedian(values), 4.5f);
    EXPECT_EQ(StatsUtils::CalculateStandardDeviation(values), 2.f);
    EXPECT_EQ(StatsUtils::CalculateStandardDeviation({}), 0.f);
}

} // namespace

} // namespace Corvel
