#include "app/Game.h"
#include "core/camera/RenderScaleService.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/runtime/Engine.h"
#include "features/FeatureManager.h"
#include "features/ShippedConfiguration.h"
#include "features/cohorts/FeatureCohorts.h"
#include "features/devicetier/DeviceTierService.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/vfx/shadows/ShadowsExtendedConfig.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

/// Starts the real game up to the point where its features are initialised.
class DeviceTierTest : public EngineTest {
protected:
    static void Start(const char* segments, const char* overrides = "", const char* performance = "") {
        ShippedConfiguration::AddOverlay(Json::MakeObject({
            {"Quorvin_Config", Json::MakeObject({{"SegmentIds", segments}})},
            {"Corvel.ShadowsExtended.ShadowsExtendedConfig", Json::MakeObject({{"IsEnabled", true}})},
            {"Corvel.DeviceTier.DeviceTierConfig",
             Json::MakeObject({{"FeatureOverridesJson", overrides}, {"PerformanceSettingsJson", performance}})},
        }));
        // The control group, as a driven game plays, whatever cohort the test's player id would fall in.
        FeatureCohorts::ForceControl();
        Game::Start();
        ASSERT_TRUE(RunUntil(FeatureManager::IsInitialized));
    }

    static const GameplayConfig& Gameplay() { return FeatureManager::Configuration().Gameplay.Config(); }
    static bool BuiltInPatchesRan() { return !FeatureManager::Configuration().ShadowsExtended.Config().IsEnabled; }
    static float RenderScale() { return ServiceController::Get<RenderScaleService>()->CurrentScale(); }
};

TEST_F(DeviceTierTest, TheFirstTierResolvedIsKeptForGood) {
    EXPECT_EQ(DeviceTierHelper::PickInt(1, 2, 3), 3);
    VandorStorage::SetInt("DeviceTier.CurrentTier", 7);
    Start("unmapped,device-low,device-mid");
    EXPECT_EQ(VandorStorage::GetInt("DeviceTier.CurrentTier"), 3);
    EXPECT_TRUE(BuiltInPatchesRan());
    EXPECT_TRUE(Gameplay().CapFPS && Gameplay().SmoothTimestep);

    Engine::Shutdown();
    Start("device-high");
    EXPECT_EQ(DeviceTierHelper::PickInt(1, 2, 3), 1);
    EXPECT_FALSE(WasLogged("[DeviceTierService]"));
}

TEST_F(DeviceTierTest, WithoutSegmentsTheTierIsHigh) {
    Start("");
    EXPECT_EQ(VandorStorage::GetInt("DeviceTier.CurrentTier"), 1);
    EXPECT_FALSE(BuiltInPatchesRan());
    EXPECT_EQ(ServiceController::Get<DeviceTierService>()->CurrentUIPrewarmLevel(), UIPrewarmLevel::Extended);
}

TEST_F(DeviceTierTest, ValidRemoteDocumentsReplaceTheBuiltInOnes) {
    Start("device-low",
          R"({"Overrides": [{"Platform": "IOS", "Tier": "Low", "Feature": "Nothing", "Patch": {}},
                            {"tier": 3, "Feature": "Gameplay", "Patch": {"BotBaseSpeed": 4}, "Note": "slower"}]})",
          R"({"Settings": [{"Platform": "Any", "Tier": "Low", "Settings": {"TargetFPSCap": 40}},
                           {"Platform": "Android", "Tier": "low", "Settings": {"TargetFPSCap": 45, "RenderScale": 0.5}}]})");
    EXPECT_EQ(Gameplay().BotBaseSpeed, 4.f);
    EXPECT_FALSE(BuiltInPatchesRan());
    EXPECT_EQ(Gameplay().TargetFPSCap, 45);
    EXPECT_EQ(RenderScale(), 0.65f);
}

TEST_F(DeviceTierTest, FaultyRemoteDocumentsAreReportedAndTheBuiltInOnesApply) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "Invalid QN feature override JSON."},
        {R"({"Overrides": [{"Tier": "Low", "Feature": "gameplay", "Patch": {}}]})",
         "Unknown feature override id 'gameplay' in QN config."},
        {R"({"Overrides": [{"Tier": "Low", "Feature": "Gameplay", "Patch": {"Typo": 1}}]})",
         "Failed to apply QN override for 'Gameplay'."},
    };
    for (const auto& [overrides, warning] : cases) {
        Start("device-low", overrides, "[]");
        EXPECT_TRUE(WasLogged(warning));
        EXPECT_TRUE(BuiltInPatchesRan());
        EXPECT_EQ(RenderScale(), 0.7f);
        Engine::Shutdown();
    }
    EXPECT_TRUE(WasLogged("Invalid QN performance JSON."));
}

TEST_F(DeviceTierTest, ANullDocumentHasNothingToDo) {
    for (const char* overrides : {"null", R"({"Overrides": null})", "{}"}) {
        Start("device-low", overrides, "null");
        EXPECT_FALSE(BuiltInPatchesRan()) << overrides;
        EXPECT_EQ(RenderScale(), 0.7f);
        EXPECT_FALSE(WasLogged("[DeviceTierService]")) << overrides;
        Engine::Shutdown();
    }
}

} // namespace
} // namespace Corvel
