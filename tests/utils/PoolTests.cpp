/*
 * Tests object pools the way a scene uses them: a manager creates and initializes the pool, and
 * the tests then rent, return and destroy sparks. The counts of idle and active items show what
 * the pool did. Launch has to run first, since it also sets the manager that the teardown test
 * destroys.
 */
#include "app/scenes/ServiceHost.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"
#include "utils/pooling/FrustumPoolLease.h"
#include "utils/pooling/ObjectPool.h"
#include "utils/pooling/ScenePoolsManagers.h"

namespace Corvel {

namespace {

// A minimal poolable component that counts its clean-ups, so a test can tell how often a return
// was really processed.
struct Spark final : Component, IPoolable {
    static Ref<Spark> Build(Node& parent) { return parent.CreateChild("Spark").Add<Spark>(); }
    void CleanUp() override { ++CleanUps; }
    int CleanUps = 0;
};

class SparksPool final : public PoolablePool<Spark> {};

class PoolTest : public EngineTest {
protected:
    Handle<SparksPool> Launch(VariantPoolConfig variant) {
        variant.DefaultTemplate = Spark::Build;
        // The root stays inactive until the manager and its pool are in place, so activation
        // starts them fully configured. The pool is then looked up as a registered service.
        Node& root = Scenes::Active().Root().CreateChild("Scene", /*active=*/false);
        ServiceHost services(root, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
        _manager = services.Add<GameplayPoolsManager>();
        _manager->AddPool<SparksPool>({std::move(variant)});
        root.SetActive(true);
        Await(_manager->WaitForInitialization());
        return ServiceController::Get<SparksPool>();
    }

    Handle<GameplayPoolsManager> _manager;
};

TEST_F(PoolTest, PrewarmsInPacksOverFrames) {
    const auto pool = Launch({.InitialSize = 7, .InitialPackSize = 3});
    // Initialization does not wait for the prewarming: the pool starts empty and gains three a
    // frame, with just one left for the last pack, 7 - 6.
    for (const int idle : {0, 3, 6, 7, 7}) {
        EXPECT_EQ(pool->GetInactiveCount(), idle);
        RunFrames();
    }
}

TEST_F(PoolTest, ReusesUpToItsCapAndRefusesADoubleReturn) {
    const auto pool = Launch({.PoolCap = 1});
    const Handle<Spark> kept = pool->Get();
    const Handle<Spark> extra = pool->Get();
    EXPECT_TRUE(pool->Return(kept));
    // Returning beyond the cap still succeeds, but the extra spark is destroyed instead of kept.
    EXPECT_TRUE(pool->Return(extra));
    EXPECT_FALSE(pool->Return(kept));
    EXPECT_TRUE(TakeError("[Spark][SparksPool] Trying to return a non-active instance"));
    RunFrames();

    EXPECT_FALSE(extra);
    EXPECT_FALSE(kept->Owner().ActiveSelf());
    // The refused second return must not clean the spark again.
    EXPECT_EQ(kept->CleanUps, 1);
    EXPECT_EQ(pool->Get(), kept);
    EXPECT_TRUE(kept->Owner().ActiveSelf());
}

TEST_F(PoolTest, GrowsOnlyUpToItsCapAndDoesNotCountTheDestroyed) {
    const auto pool = Launch({.Increment = 4, .GrowCap = 3});
    // An increment of 4 is cut to the cap of 3, so two are idle after one is taken and destroyed.
    DestroyImmediate(pool->Get()->Owner());
    EXPECT_EQ(pool->GetInactiveCount(), 2);
    pool->Get();
    pool->Get();
    // Two out and one idle make three again: the destroyed spark's place was filled.
    EXPECT_EQ(pool->GetInactiveCount(), 1);
}

TEST_F(PoolTest, FallsBackWhenTheCohortTemplateLacksItsType) {
    Assets::RegisterTemplate("Plain", [](Node& parent) { return Ref<Node>(parent.CreateChild("Plain")); });
    // The cohort's template has no Spark, so the pool logs an error and builds from the default
    // one.
    const auto pool = Launch({.Cohorts = {{.Cohort = "B", .TemplateKey = "Plain"}}});
    EXPECT_TRUE(TakeError("Loaded cohort 'B' template does not contain Spark"));
    EXPECT_TRUE(pool->Get());
}

TEST_F(PoolTest, GoesWithItsManagerAndTakesItsInstancesAlong) {
    // At one spark a frame, the prewarming of 50 is still under way when the manager goes.
    const Handle<Spark> stray = Launch({.InitialSize = 50, .InitialPackSize = 1})->Get();
    // Taken out of the pool's tree, the spark can vanish only if the pool destroys it itself.
    stray->Owner().SetParent(nullptr);
    Destroy(_manager->Owner());
    RunFrames(3);
    EXPECT_FALSE(stray);
    EXPECT_FALSE(ServiceController::IsRegistered<SparksPool>());
}

TEST_F(PoolTest, LeaseRentsOnceForEachAppearanceAndRetriesAfterAMiss) {
    const auto pool = Launch({.PoolCap = 4});
    bool isDry = true;
    FrustumPoolLease<Spark> lease([&] { return isDry ? nullptr : pool->Get(); },
                                  [&](Spark& spark) { pool->Return(spark); });
    // The first attempt gets null, so the lease must try again when next told it is visible. Once
    // it holds a spark, the third call rents no other.
    lease.SetVisible(true);
    isDry = false;
    lease.SetVisible(true);
    lease.SetVisible(true);
    EXPECT_EQ(pool->GetActiveItems().size(), 1u);
    lease.SetVisible(false);
    EXPECT_EQ(pool->GetInactiveCount(), 1);
}

} // namespace

} // namespace Corvel
