#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/HonestPlayers.h"
#include "server/support/Http2Attacks.h"
#include "server/support/LoopbackIpv6.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// 3,000 sources, 250 /64s of each of twelve /48s (or, where IPv6 cannot be routed to loopback, IPv4 addresses of 3,000
/// networks of their own), each take the first byte of 32 answers of 250 KB behind windows of a byte on a connection
/// of its own, connecting again as the server ends them, for 15 seconds, with connection_memory_mb=256: the most memory
/// that the server held above its idle self, the seconds while the crowd filled it included, and how two players
/// beside them fared.
void OneByteWindowsFrom3000Sources(benchmark::State& state) {
    // The crowd stops past four times the bound: a figure that high missed its goal by far.
    constexpr long CapKib = 4L * 1024 * 1024;
    std::vector<std::string> sources;
    if (const auto whyNot = LoopbackIpv6::WhyNot(); whyNot.empty()) {
        for (int site = 0; site < 12; ++site) {
            const auto each = LoopbackIpv6::OfOneNetwork(48, 250, 16 + site);
            sources.insert(sources.end(), each.begin(), each.end());
        }
    } else {
        fmt::print("No IPv6 sources ({}): the windows come from IPv4 addresses\n", whyNot);
        sources = LoopbackSources(3000, 40);
    }
    for (auto _ : state) {
        ServedProcess served({}, ServedProcess::EveryAddress(), "connection_memory_mb=256\n");
        BareClient keeper(served.Process.Url, served.Process.Key);
        keeper.SignIn("device-of-keeper");
        const auto object = KeepObjects(keeper, 1, 250'000);
        HonestPlayers players(
            {served.Process.Url, served.Process.Key, served.Process.RoomsAddress, served.Process.Fingerprint}, 2,
            "beside-3000-windows");
        std::this_thread::sleep_for(1s);
        const MemoryWatch memory(served.Process, CapKib);
        {
            const ShutWindowCrowd crowd(sources, served.Port(), object, 1);
            for (int second = 0; second < 15 && !memory.Over(); ++second) {
                std::this_thread::sleep_for(1s);
            }
            state.counters["server_one_byte_windows_3000_sources_connections"] = crowd.Opened();
            state.counters["server_one_byte_windows_3000_sources_ended"] = crowd.Ended();
        }
        players.Stop();
        fmt::print("The players beside the windows: {}\n", players.Summary());
        if (players.Of().Failures > 0) {
            // What the server said of its bounds tells which one a player met.
            std::ifstream log(served.Folder / "server.log");
            for (std::string line; std::getline(log, line);) {
                fmt::print("The server said: {}\n", line);
            }
        }
        state.counters["server_one_byte_windows_3000_sources_peak_mb"] = double(memory.PeakAboveIdleKib()) / 1024;
        state.counters["server_one_byte_windows_3000_sources_honest_failures"] = players.Of().Failures;
        state.counters["server_one_byte_windows_3000_sources_honest_p99_ms"] = players.Of().P99Ms;
    }
}
BENCHMARK(OneByteWindowsFrom3000Sources)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
