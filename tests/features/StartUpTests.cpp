/*
 * Starts the whole game on a configuration that is broken on purpose and checks that it still
 * reaches gameplay. The fixture writes the broken text to a temporary file and gathers log
 * messages through a listener. The test hands that file to the driver as an overlay, waits until
 * play is possible and then searches the gathered messages.
 */
#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "flow/GameFlowController.h"
#include "flow/states/DefaultGameplayState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>

namespace Corvel {
namespace {

// One record of the wrong shape and a tier document that fails part-way: each is reported, and the game still starts.
constexpr const char* DamagedConfiguration = R"({
  "LimitBotsConfig": {"IsEnabled": "certainly"},
  "Corvel.DeviceTier.DeviceTierConfig": {
    "FeatureOverridesJson": "{\"Overrides\":[{\"Tier\":\"High\",\"Feature\":\"Gameplay\",\"Patch\":{\"NoSuchField\":1}}]}",
    "PerformanceSettingsJson": "{not json"
  }
})";

class StartUp : public testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed here, before the test body lets
    // the driver read it.
    StartUp() { std::ofstream(_overlay) << DamagedConfiguration; }

    ~StartUp() override { std::filesystem::remove(_overlay); }

    // While the game starts the controller may not be there yet, which counts as not playable.
    static bool IsPlayable() {
        const auto flow = ServiceController::TryGet<GameFlowController>();
        return flow && flow->GameFsm().CurrentState().As<DefaultGameplayState>();
    }

    bool WasLogged(std::string_view text) {
        const std::scoped_lock lock(_mutex);
        return std::ranges::any_of(_entries,
                                   [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
    }

    std::filesystem::path _overlay =
        std::filesystem::temp_directory_path() / fmt::format("corvel-damaged-configuration-{}.json", getpid());
    // The lock and the list are declared before the listener, so they are built before it can
    // write to them and destroyed after it has gone.
    std::mutex _mutex;
    std::vector<std::string> _entries;
    Log::Listener _listener{[this](LogType, std::string_view message) {
        const std::scoped_lock lock(_mutex);
        _entries.emplace_back(message);
    }};
};

TEST_F(StartUp, ADamagedRecordOrTierDocumentIsReportedAndTheGameStarts) {
    // Errors are compared as a difference, so those logged earlier in the process do not matter.
    const int errorsBefore = Log::ErrorCount();
    Driver driver{{.overlays = {Paths::Asset("config/variants/home-first.json"), _overlay}}};
    ASSERT_TRUE(driver.WaitUntil(IsPlayable, 10.f));
    EXPECT_TRUE(FeatureManager::IsInitialized());

    EXPECT_TRUE(WasLogged("/IsEnabled: Expected a boolean"));
    EXPECT_TRUE(
        WasLogged("[DeviceTierService] Failed to apply QN override for 'Gameplay'.\nUnknown key 'NoSuchField'"));
    EXPECT_TRUE(WasLogged("[DeviceTierService] Invalid QN performance JSON."));
    // Only the damaged record counts as an error; the tier's failures are warnings.
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
}

} // namespace
} // namespace Corvel
