/*
 * Exercises the prize pool under the root of the active scene: how many objects it makes up front,
 * what it does for a kind it was not given, and how objects come back at once, after a delay or
 * not at all once it is disposed. Delayed releases need both the pool's own clock to advance and a
 * call that collects what is due. The last tests cover the rise and sink animation and the folding
 * of the shared spin angle.
 */
#include "engine/data/Enum.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"
#include "features/FeatureTest.h"
#include "gameplay/match/config/PickupMagnetizationConfig.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "meta/bonus/prizes/BonusGamePickupJson.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/ui/BonusGamePrizeAnimator.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "meta/bonus/ui/BonusGameSpinService.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using enum BonusGamePrizeType;

const BonusGamePrizeTemplate PrizeTemplate{.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build};

Ref<BonusGamePrize> Prize(BonusGamePrizeType type, float lastChance) {
    // The first entry is zero so that a pool reading anything but the last chance would get
    // different shares.
    return MakeRef<BonusGameCurrencyPrize>(BonusGamePrizeDefinition(Enum::Name(type), type, PrizeTemplate),
                                           BonusGameCurrencyPickupJson{.Id = "x", .SpawnChance = {0.f, lastChance}});
}

class BonusGamePoolTest : public FeatureTest {
protected:
    // Without the match's magnet, which is no part of these.
    BonusGamePoolTest() { Features().PickupMagnetization.Config().IsEnabled = false; }

    Node& Container() const { return Scenes::Active().Root(); }
};

TEST_F(BonusGamePoolTest, SharesOfTwentyAreRoundedUpFromTheLastChances) {
    const BonusGamePool pool({Prize(Coins, 1.f), Prize(Gems, 1.f), Prize(Clock, 2.f)}, Container(), false, {});
    EXPECT_EQ(pool.FreeCount(Coins), 5);
    EXPECT_EQ(pool.FreeCount(Gems), 5);
    EXPECT_EQ(pool.FreeCount(Clock), 10);

    // Rounding up can pass twenty in total: 20 * 1 / 1.1 = 18.2 becomes 19 and 20 * 0.1 / 1.1 =
    // 1.8 becomes 2, which makes 21.
    const BonusGamePool uneven({Prize(Coins, 1.f), Prize(Gems, 0.1f)}, Container(), false, {});
    EXPECT_EQ(uneven.FreeCount(Coins), 19);
    EXPECT_EQ(uneven.FreeCount(Gems), 2);
}

TEST_F(BonusGamePoolTest, WithoutChancesNothingIsMadeUntilItIsAskedFor) {
    BonusGamePool pool({Prize(Coins, 0.f)}, Container(), false, {});
    EXPECT_EQ(pool.PooledCount(), 0);
    const Ref<Spawnable> coin = pool.Get(Coins);
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->Owner().ActiveSelf());
    EXPECT_EQ(coin->type, "Coins");

    // Gems were not in the list, so the pool builds them from the coins' template. The object
    // still counts as gems, and its release goes to the free list of that kind.
    const Ref<Spawnable> gem = pool.Get(Gems);
    EXPECT_TRUE(WasLogged("[BonusGamePool] No prefab registered for Gems; falling back to BonusPrize."));
    pool.Release(*gem);
    EXPECT_EQ(pool.FreeCount(Gems), 1);
    EXPECT_FALSE(gem->Owner().ActiveSelf());
    BonusGamePrizeType kind{};
    ASSERT_TRUE(BonusGamePool::TryGetPrizeType("Gems", kind));
    EXPECT_EQ(kind, Gems);
}

TEST_F(BonusGamePoolTest, TheUpgradedKindsArePrewarmedAFewAFrameInProportion) {
    const auto upgrade = [](BonusGamePrizeType type) { return type == Coins ? CoinsBig : type; };
    BonusGamePool pool({Prize(Coins, 1.f), Prize(CoinsBig, 3.f)}, Container(), false, upgrade);
    EXPECT_EQ(pool.FreeCount(CoinsBig), 15);
    pool.PrewarmStep(5);
    EXPECT_EQ(pool.FreeCount(CoinsBig), 20);
    // With the step above, 21 calls of 5 could make 105, but the extra stock stops at 50 on top of
    // the 15 from the first shares.
    for (int frame = 0; frame < 20; ++frame) {
        pool.PrewarmStep(5);
    }
    EXPECT_EQ(pool.FreeCount(CoinsBig), 15 + 50);

    // The upgrade leads to big coins, but this pool has no such prize, so there is nothing to
    // prewarm.
    BonusGamePool plain({Prize(Coins, 1.f)}, Container(), false, upgrade);
    plain.PrewarmStep(5);
    EXPECT_EQ(plain.FreeCount(CoinsBig), 0);
}

TEST_F(BonusGamePoolTest, ADelayedReleaseWaitsOnTheClockThatAFreezeStops) {
    BonusGamePool pool({Prize(Coins, 1.f)}, Container(), false, {});
    const Ref<Spawnable> coin = pool.Get(Coins);
    const int free = pool.FreeCount(Coins);
    pool.ReleaseDelayed(coin, 1.f);
    pool.SetPaused(true);
    const float pausedAt = pool.Now();
    RunSeconds(2.f);
    // Pausing twice must not move the frozen time.
    pool.SetPaused(true);
    pool.ReleaseDue();
    EXPECT_EQ(pool.FreeCount(Coins), free);
    EXPECT_FLOAT_EQ(pool.Now(), pausedAt);
    pool.SetPaused(false);
    RunSeconds(0.5f);
    pool.ReleaseDue();
    EXPECT_EQ(pool.FreeCount(Coins), free);
    // The delay now has 0.5 + 0.6 = 1.1 seconds of running time behind it, which passes the 1
    // second asked for; the 2 seconds under pause do not count.
    RunSeconds(0.6f);
    pool.ReleaseDue();
    EXPECT_EQ(pool.FreeCount(Coins), free + 1);
}

TEST_F(BonusGamePoolTest, AnEmptyListIsReportedAndDisposingStopsEveryRelease) {
    BonusGamePool empty({}, Container(), false, {});
    EXPECT_TRUE(TakeError("[BonusGamePool] allPrizes is null or empty! Check BonusGame configuration."));

    BonusGamePool pool({Prize(Coins, 1.f)}, Container(), false, {});
    const Ref<Spawnable> coin = pool.Get(Coins);
    // Without a delay this would be due at the next collection, so the zero count below shows that
    // disposal drops waiting releases as well as direct ones.
    pool.ReleaseDelayed(coin, 0.f);
    pool.Dispose();
    pool.ReleaseDue();
    pool.Release(*coin);
    EXPECT_EQ(pool.FreeCount(Coins), 0);
    RunFrames(1);
    EXPECT_TRUE(coin->IsDestroyed());
}

TEST_F(BonusGamePoolTest, APrizeRisesWhenItAppearsAndSinksWhenItIsSwappedAway) {
    BonusGamePool pool({Prize(Coins, 1.f)}, Container(), false, {});
    const auto view = pool.Get(Coins).As<BonusGamePrizeView>();
    BonusGamePrizeAnimator& animator = *view->Animator();
    animator.OnSpawned(/*playEnter=*/true, 0.f);
    EXPECT_TRUE(animator.IsShotActive());
    animator.OnSpawned(/*playEnter=*/true, 0.96f);
    EXPECT_FALSE(animator.IsShotActive());
    // The result is the sinking time still to wait, 0.3 less the argument: 0.3 - 0.3 = 0 and 0.3 -
    // 0.1 = 0.2.
    EXPECT_FLOAT_EQ(animator.PlayDespawn(0.3f), 0.f);
    EXPECT_FLOAT_EQ(animator.PlayDespawn(0.1f), 0.2f);
    EXPECT_TRUE(animator.IsShotActive());
}

TEST(BonusGameSpinServiceTest, TheSharedAngleFoldsPastAFullTurn) {
    // Whole turns are dropped and the sign is kept: -361 becomes -1, not 359, and 725 - 720 leaves
    // 5.
    const std::vector<std::pair<float, float>> cases{{-361.f, -1.f}, {-360.f, 0.f}, {359.f, 359.f}, {725.f, 5.f}};
    for (const auto& [angle, folded] : cases) {
        EXPECT_FLOAT_EQ(BonusGameSpinService::FoldAngle(angle), folded) << angle;
    }
}

} // namespace
} // namespace Corvel
