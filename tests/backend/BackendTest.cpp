/*
 * Launches, restarts and shuts down the engine with the client's packages, against a test server
 * that lives as long as the fixture and so keeps its state across restarts. A client must be
 * started before SignIn, which uses its services.
 */
#include "backend/BackendTest.h"

#include "backend/client/package/NakamaPackage.h"
#include "backend/identity/IdentityPackage.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "sdk/core/CorePackage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel::Backend {

BackendTest::BackendTest() {
    _server.SetNow(DateTime::UtcNow().ToUnixSeconds());
}

BackendTest::~BackendTest() {
    // The engine stops while its data directory is still set and before the server member is
    // destroyed.
    Engine::Shutdown();
    Paths::SetDataDirectory({});
}

void BackendTest::StartClient(std::string_view device) {
    Paths::SetDataDirectory(TempFolder() / device);
    Sdk::CorePackage::BootstrapRuntime();
    Sdk::CorePackage::RegisterPackage();
    IdentityPackage::RegisterPackage();
    NakamaPackage::RegisterPackage();
    CorvelNakamaPackage::RegisterPackage();
    // Set before ConfigurePackages, so that an override there has the last word, and before the
    // packages initialise.
    Settings().DevServer = {_server.Url(), _server.Key()};
    Settings().ProdServer = Settings().DevServer;
    // A heartbeat would disturb the counting of calls.
    Settings().EnableAutoPresence = false;
    ConfigurePackages();
    Sdk::CorePackage::InitializePackages();
}

void BackendTest::RestartClient(std::string_view device) {
    Engine::Shutdown();
    StartClient(device);
}

std::string BackendTest::SignIn() {
    const NakamaInitEventArgs outcome = Await(Api().InitializeAsync());
    EXPECT_TRUE(outcome.IsSuccess()) << outcome.ErrorMessage;
    // The session's own first call ends before the test goes on.
    RunFrames(2);
    return outcome.UserId;
}

void BackendTest::PassTime(TimeSpan span) {
    Clock::Advance(span.TotalSeconds());
    // The cast drops fractions: a span of 1.5 s moves the engine's clock by 1.5 and the server's
    // by 1.
    _server.Advance(static_cast<std::int64_t>(span.TotalSeconds()));
}

} // namespace Corvel::Backend
