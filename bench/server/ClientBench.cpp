/*
 * Measures what the game's client stack adds to a profile call by timing it beside the same call
 * on a bare client, both against one test server. Sign-in brings up the packages and runs frames
 * until the service is initialized, so none of that is timed. Each iteration then adds one
 * duration to each of two lists, whose medians become the counters. The packages, engine and data
 * directory are process-wide, so the benchmark ends by shutting down and resetting them.
 */
#include "backend/client/adapters/GrpcPlayerProfileClient.h"
#include "backend/client/package/NakamaApiService.h"
#include "backend/client/package/NakamaPackage.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityPackage.h"
#include "engine/async/Threads.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "sdk/core/CorePackage.h"
#include "server/support/BareClient.h"
#include "server/support/TestServer.h"
#include "wire/profile.pb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Corvel::Backend {
namespace {

using Services = Sdk::QuorvinTallixServices;

constexpr int Calls = 2000;
// Limits a single wait, not a whole call: the loops wait again while the task is pending.
constexpr double LongestWaitSeconds = 10;

void SignIn(const Server::TestServer& server) {
    Paths::SetDataDirectory(server.DataFolder() / "player");
    Sdk::CorePackage::BootstrapRuntime();
    Sdk::CorePackage::RegisterPackage();
    IdentityPackage::RegisterPackage();
    NakamaPackage::RegisterPackage();
    // Set after the package is registered and before initialization, which precedes the service's
    // first use.
    NakamaSettingsAsset::Load()->DevServer = {server.Url(), server.Key()};
    Sdk::CorePackage::InitializePackages();
    const auto start = Services::Get<NakamaApiService>()->InitializeAsync();
    while (start.IsPending()) {
        PendingIo::WaitForAll(LongestWaitSeconds);
        Engine::RunFrame(1.f / 60.f);
    }
}

double Microseconds(const Action& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::ranges::sort(times);
    // Needs at least one time. An even count takes the upper middle value: index 1000 of 2000.
    return times[times.size() / 2];
}

/// The same call through the game's client and through a bare stub, in turns. The answer is taken as soon as it is
/// there, and not at the next frame.
void ClientCall(benchmark::State& state) {
    const Server::TestServer server;
    Server::BareClient bare(server.Url(), server.Key());
    bare.SignIn("bare-device");
    SignIn(server);
    const Action throughClient = [] {
        const auto call = Services::Get<NakamaServer>()->GetClient<GrpcPlayerProfileClient>()->GetPlayerProfileAsync();
        while (call.IsPending()) {
            PendingIo::WaitForAll(LongestWaitSeconds);
            MainThread::RunPosted();
        }
        benchmark::DoNotOptimize(call.Result());
    };

    std::vector<double> clientTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        // Alternating spreads any drift in the machine's speed over both lists.
        clientTimes.push_back(Microseconds(throughClient));
        bareTimes.push_back(Microseconds([&] { bare.Call(Rpc::GetPlayerProfile); }));
    }
    state.counters["backend_call_us"] = Median(clientTimes);
    // Medians of 300 and 200 microseconds would give 1.5.
    state.counters["backend_call_over_bare_stub"] = Median(clientTimes) / Median(bareTimes);
    // The server is a local of this function, so it outlives the engine's shutdown.
    Engine::Shutdown();
    Paths::SetDataDirectory({});
}
BENCHMARK(ClientCall)->Iterations(Calls)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvel::Backend
