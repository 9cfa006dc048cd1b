/*
 * Starts the game with chosen device segments and remote documents, then checks which tier is
 * stored and which settings the features end up with. The fixture lays its overlay over the
 * shipped configuration, starts the game and waits for the features, after which the tests read
 * gameplay settings, render scale, stored tier and log. Storage outlives Engine::Shutdown, so a
 * test that starts the game twice sees the tier of its first start unless it deletes the key. The
 * naming of a segment from hardware figures is tested by itself, without a game.
 */
#include "app/Game.h"
#include "core/camera/RenderScaleService.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/runtime/Engine.h"
#include "features/FeatureManager.h"
#include "features/ShippedConfiguration.h"
#include "features/cohorts/FeatureCohorts.h"
#include "features/devicetier/DeviceHardware.h"
#include "features/devicetier/DeviceTierService.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/vfx/shadows/ShadowsExtendedConfig.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

/// Starts the real game up to the point where its features are initialised.
class DeviceTierTest : public EngineTest {
protected:
    // The overlay has to be in place before the game starts, because the features are filled
    // during start-up. A failed ASSERT leaves just this function, so the calling test goes on with
    // its own checks.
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
    // Start turns the extended shadows on, and the built-in patches for the lower tiers turn them
    // off again. Finding them off therefore shows that those patches were laid, and the answer
    // means nothing without Start.
    static bool BuiltInPatchesRan() { return !FeatureManager::Configuration().ShadowsExtended.Config().IsEnabled; }
    static float RenderScale() { return ServiceController::Get<RenderScaleService>()->CurrentScale(); }
};

TEST_F(DeviceTierTest, TheFirstTierResolvedIsKeptForGood) {
    EXPECT_EQ(DeviceTierHelper::PickInt(1, 2, 3), 3);
    // 7 is no tier, so it must not count as one already resolved. Of the segments served next, the
    // unmapped one is passed over and the first known one decides: low, stored as 3.
    VandorStorage::SetInt("DeviceTier.CurrentTier", 7);
    Start("unmapped,device-low,device-mid");
    EXPECT_EQ(VandorStorage::GetInt("DeviceTier.CurrentTier"), 3);
    EXPECT_TRUE(BuiltInPatchesRan());
    EXPECT_TRUE(Gameplay().CapFPS && Gameplay().SmoothTimestep);

    Engine::Shutdown();
    Start("device-high");
    // The values are given from the low tier up. Before the first start the answer was the third,
    // as for a high tier; now it is the first, since the stored low tier stands although a high
    // one is served.
    EXPECT_EQ(DeviceTierHelper::PickInt(1, 2, 3), 1);
    EXPECT_FALSE(WasLogged("[DeviceTierService]"));
}

TEST(DeviceHardware, NamesTheSegmentOfWhatDrawsTheGame) {
    // The weakest part decides. Drawing in software reaches mid with 16 cores but is low with 4,
    // and a strong graphics card does not lift a machine with 2 cores or with just 3'000 in the
    // third figure. Integrated graphics stay at mid.
    const struct {
        DeviceHardware hardware;
        const char* segment;
    } cases[] = {
        {{"llvmpipe (LLVM 15.0.6, 256 bits)", 16, 32'000}, "device-mid"},
        {{"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 32'000}, "device-low"},
        {{"SwiftShader Device (Subzero)", 8, 6'000}, "device-low"},
        {{"AMD Radeon RX 6600 (radeonsi, navi23)", 2, 32'000}, "device-low"},
        {{"AMD Radeon RX 6600 (radeonsi, navi23)", 8, 3'000}, "device-low"},
        {{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4, 16'000}, "device-mid"},
        {{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 8, 6'000}, "device-mid"},
        {{"AMD Radeon RX 6600 (radeonsi, navi23)", 12, 32'000}, "device-high"},
        // What the system does not say counts as plenty; a renderer not yet known decides nothing.
        {{"NVIDIA GeForce RTX 3060/PCIe/SSE2", 0, 0}, "device-high"},
        {{"", 16, 32'000}, ""},
    };
    for (const auto& [hardware, segment] : cases) {
        EXPECT_EQ(hardware.SegmentId(), segment) << hardware.Renderer << ", " << hardware.Cores;
    }
}

TEST_F(DeviceTierTest, WithoutServedSegmentsTheMachineDecides) {
    Start("");
    const std::string own = DeviceHardware::OfThisMachine().SegmentId();
    // The machine running the tests is not known beforehand, so the expectation is derived from
    // its own segment. Anything but low or mid, a renderer that decides nothing included, counts
    // as high.
    const DeviceTier expected = own == "device-low"   ? DeviceTier::Low
                                : own == "device-mid" ? DeviceTier::Mid
                                                      : DeviceTier::High;
    EXPECT_EQ(VandorStorage::GetInt("DeviceTier.CurrentTier"), static_cast<int>(expected)) << own;
    EXPECT_EQ(BuiltInPatchesRan(), expected != DeviceTier::High);
    if (expected == DeviceTier::High) {
        EXPECT_EQ(ServiceController::Get<DeviceTierService>()->CurrentUIPrewarmLevel(), UIPrewarmLevel::Extended);
    }

    // A served segment has the last word over the machine's own.
    Engine::Shutdown();
    // Without this the tier stored by the first start would win, and the served segment would not
    // be looked at.
    VandorStorage::DeleteKey("DeviceTier.CurrentTier");
    Start("device-high");
    EXPECT_EQ(VandorStorage::GetInt("DeviceTier.CurrentTier"), 1);
}

TEST_F(DeviceTierTest, ValidRemoteDocumentsReplaceTheBuiltInOnes) {
    Start("device-low",
          R"({"Overrides": [{"Platform": "IOS", "Tier": "Low", "Feature": "Nothing", "Patch": {}},
                            {"tier": 3, "Feature": "Gameplay", "Patch": {"BotBaseSpeed": 4}, "Note": "slower"}]})",
          R"({"Settings": [{"Platform": "Any", "Tier": "Low", "Settings": {"TargetFPSCap": 40}},
                           {"Platform": "Android", "Tier": "low", "Settings": {"TargetFPSCap": 45, "RenderScale": 0.5}}]})");
    EXPECT_EQ(Gameplay().BotBaseSpeed, 4.f);
    EXPECT_FALSE(BuiltInPatchesRan());
    // Both performance records match this platform and tier, and the later, more specific one
    // gives the cap of 45. Its render scale of 0.5 comes out raised to 0.65.
    EXPECT_EQ(Gameplay().TargetFPSCap, 45);
    EXPECT_EQ(RenderScale(), 0.65f);
}

TEST_F(DeviceTierTest, FaultyRemoteDocumentsAreReportedAndTheBuiltInOnesApply) {
    // The cases fail at successive stages: parsing, finding the feature, filling its fields.
    // Feature ids are matched by exact case, unlike tier names, and one unknown field is enough to
    // reject a patch.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "Invalid QN feature override JSON."},
        {R"({"Overrides": [{"Tier": "Low", "Feature": "gameplay", "Patch": {}}]})",
         "Unknown feature override id 'gameplay' in QN config."},
        {R"({"Overrides": [{"Tier": "Low", "Feature": "Gameplay", "Patch": {"Typo": 1}}]})",
         "Failed to apply QN override for 'Gameplay'."},
    };
    for (const auto& [overrides, warning] : cases) {
        // An array is valid JSON but not the object expected here, so the performance document is
        // turned down as well and the built-in scale of 0.7 applies.
        Start("device-low", overrides, "[]");
        EXPECT_TRUE(WasLogged(warning));
        EXPECT_TRUE(BuiltInPatchesRan());
        EXPECT_EQ(RenderScale(), 0.7f);
        Engine::Shutdown();
    }
    EXPECT_TRUE(WasLogged("Invalid QN performance JSON."));
}

TEST_F(DeviceTierTest, ANullDocumentHasNothingToDo) {
    // Unlike a faulty document, these are readable and hold no overrides. They still replace the
    // built-in patches, so none are laid, and nothing is reported.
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
