/*
 * Boots the game through a fresh driver for each test and checks that it becomes playable, that
 * its views can be built and that repeated reloads keep state steady. Both tests poll the same
 * playable condition while the driver advances the game. The error count is checked once the test
 * body ends.
 */
#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "economy/CurrenciesController.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Scenes.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "flow/states/DefaultGameplayState.h"
#include "ui/framework/UIConfiguration.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

class Boot : public testing::Test {
protected:
    static bool IsPlayable() {
        const auto flow = ServiceController::TryGet<GameFlowController>();
        return flow && flow->GameFsm().CurrentState().As<DefaultGameplayState>();
    }

    void Restart() {
        const auto before = ServiceController::Get<GameFlowController>();
        GameReloader::ReloadGame();
        // The old flow may still count as playable just after the reload, so its handle must go
        // null before the new one is accepted.
        ASSERT_TRUE(driver.WaitUntil([&] { return !before && IsPlayable(); }));
        driver.Wait(0.5f);
    }

    void TearDown() override { EXPECT_EQ(driver.State()["errors"], Json(0)); }

    Driver driver{{.overlays = {Paths::Asset("config/variants/home-first.json")}}};
};

TEST_F(Boot, ReachesTheGameWithNoNetworkAndEveryViewCanBeBuilt) {
    ASSERT_TRUE(driver.WaitUntil(IsPlayable, 5.f));
    driver.Wait(0.1f);
    std::string scenes;
    for (const Handle<Scene>& scene : Scenes::Loaded()) {
        scenes += scene->Name() + ' ';
    }
    // The loop adds a space after each name, hence the trailing one; load order matters too.
    EXPECT_EQ(scenes, "ProjectScopeScene UI Main Gameplay ");
    EXPECT_EQ(Scenes::Active().Name(), "Main");

    const auto ui = ServiceController::Get<UIController>();
    for (const UIViewType kind : {UIViewType::Screen, UIViewType::Popup}) {
        for (const UIViewDefinition& view : ui->GetViewDefinitions(kind)) {
            const Task<> load = ui->PrewarmAsync(view.Type, {});
            driver.WaitUntil([&] { return load.IsCompleted(); });
            // Either cache will do, whichever kind listed the view.
            EXPECT_TRUE(ui->CachedScreen(view.Type) || ui->CachedPopup(view.Type)) << view.Type.Name();
        }
    }
}

TEST_F(Boot, TwentySoftRestartsKeepTheBalancesAndLeakNothing) {
    // The first comes while the boot is still under way.
    Restart();
    CurrenciesController::AddCurrency(Currency::CO, 123, Placement{});
    Restart();
    const Json settled = driver.State();
    // Two restarts came before the snapshot, so these 18 make twenty.
    for (int restart = 2; restart < 20; ++restart) {
        Restart();
    }
    EXPECT_EQ(driver.State()["currencies"].Dump(), settled["currencies"].Dump());
    // Bots and effects come and go, but one leaked node a restart would show.
    EXPECT_LT(driver.State()["objects"].AsInt(), settled["objects"].AsInt() + 18);
}

} // namespace

} // namespace Corvel
