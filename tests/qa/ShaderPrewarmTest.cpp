/*
 * Runs the shader prewarming controller on tiny groups of materials and follows when they load and
 * when they are let go. Start registers a template built from the given groups and begins the run.
 * Groups tied to a feature wait until FeatureManager is initialised, which each test triggers
 * itself. After the run the loaded materials stay held until the first screen is ready or the
 * controller is destroyed.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/rules/SpawnSafelyConfig.h"
#include "gameplay/arena/rules/SpeedCapConfig.h"
#include "qa/prewarm/ShaderPrewarmController.h"
#include "qa/prewarm/ShaderPrewarmDebuggingController.h"
#include "qa/prewarm/ShaderPrewarmer.h"
#include "support/EngineTest.h"

namespace Corvel {

namespace {

class ShaderPrewarmTest : public EngineTest {
protected:
    ShaderPrewarmTest() {
        FeatureManager::Build(Node::Create("Features"));
        for (const char* key : {"always", "on", "off"}) {
            Assets::Register(key, [] { return Material::Create("unlit"); });
        }
    }

    Task<> Start(std::vector<ConditionalPrewarmEntry> entries) {
        // Entries are captured by value, because the template may be built after Start has
        // returned.
        Assets::RegisterTemplate(ShaderPrewarmController::TemplateKey,
                                 [entries](Node& parent) { return ShaderPrewarmer::Build(parent, {{}, entries}); });
        return controller->PrewarmShaders();
    }

    // Created before the constructor body runs, so the controller exists before the features and
    // the materials do.
    Handle<ShaderPrewarmController> controller = Node::Create("Prewarm").Add<ShaderPrewarmController>();
};

TEST_F(ShaderPrewarmTest, FeatureGroupsWaitForTheConfigurationAndEverythingIsReleasedOnceTheFirstScreenTakesInput) {
    // The first group has no condition, while the other two depend on a feature's configuration;
    // only the one for SpeedCapConfig ends up loaded.
    const Task<> run = Start({{{"always"}}, {{"on"}, &typeid(SpeedCapConfig)}, {{"off"}, &typeid(SpawnSafelyConfig)}});
    RunFrames(20);
    EXPECT_TRUE(Assets::IsLoaded("always"));
    EXPECT_FALSE(Assets::IsLoaded("on"));
    EXPECT_TRUE(controller->WaitForUiCanvasPrewarm().IsCompleted());

    FeatureManager::SetInitialized(true);
    Await(run);
    EXPECT_TRUE(Assets::IsLoaded("on"));
    EXPECT_FALSE(Assets::IsLoaded("off"));
    // The same call returned a completed task before the configuration arrived, so it has to be
    // asked again now instead of reusing that answer.
    EXPECT_TRUE(controller->WaitForUiCanvasPrewarm().IsPending());

    Await(controller->WaitForUiCanvasPrewarm());
    RunFrames(2);
    // Held for the helpers until the first screen no longer needs them.
    EXPECT_TRUE(Assets::IsLoaded("always"));
    EXPECT_EQ(controller->Owner().ChildCount(), 1);

    // This call ends the hold: within two frames the helper child is gone and its materials are
    // unloaded.
    controller->CompileMaterialsAhead();
    RunFrames(2);
    EXPECT_EQ(controller->Owner().ChildCount(), 0);
    EXPECT_FALSE(Assets::IsLoaded("always"));
}

TEST_F(ShaderPrewarmTest, BadReferencesAreCountedAndDoNotStopTheRun) {
    ShaderPrewarmDebugSettings::SetLogPrewarming(true);
    FeatureManager::SetInitialized(true);
    Await(Start({{{"always", "", "missing"}}, {{"on"}}}));

    EXPECT_TRUE(TakeError("missing"));
    // Of the four references, "always" and "on" load, one is counted as invalid, and "missing" as
    // failed.
    EXPECT_TRUE(WasLogged("- Always Prewarmed: 2 material(s) (1 invalid, 1 failed)\nLoading batches: 1"));
}

TEST_F(ShaderPrewarmTest, DestructionReleasesWhoeverWaitsForTheCanvas) {
    FeatureManager::SetInitialized(true);
    Await(Start({}));
    const Task<> canvas = controller->WaitForUiCanvasPrewarm();
    DestroyImmediate(controller->Owner());
    // Waiters must see success rather than a task that never ends once the owner is gone.
    EXPECT_EQ(canvas.Status(), TaskStatus::Succeeded);
    // Further frames give leftover work a chance to run against the destroyed controller.
    RunFrames(3);
}

} // namespace

} // namespace Corvel
