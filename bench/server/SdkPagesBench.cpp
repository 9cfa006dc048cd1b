#include "server/ServerProcess.h"
#include "server/support/UnframedHeads.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

/// A stranger keeps four connections of each head that the SDK's pages could frame otherwise than HTTP/1.1 says, from
/// one address, and sends each again as soon as it is answered, while a game fetches its configuration and a browser
/// the help page every 50 ms, each on a connection of its own, for five seconds: the pages' times at the 99th
/// percentile, a page not answered counted as its ten seconds.
void SdkPagesBesideUnframedHeads(benchmark::State& state) {
    constexpr auto During = std::chrono::seconds(5);
    constexpr double NotAnsweredMs = 10'000;
    const ServedProcess served;
    const std::string url = served.Process.SdkUrl;
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    // The first help page of a run reads the texts of every language.
    httplib::Client(url).Get("/help");
    std::vector<double> pages;
    int sent = 0;
    int answered = 0;
    for (auto _ : state) {
        const UnframedSenders stranger("127.0.5.1", port, 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (const auto until = Clock::now() + During; Clock::now() < until;) {
            httplib::Client client(url);
            client.set_read_timeout(10);
            const auto start = Clock::now();
            const auto answer = client.Get(pages.size() % 2 == 0 ? "/api/settings?user_id=u1" : "/help");
            pages.push_back(answer && answer->status == 200
                                ? std::chrono::duration<double, std::milli>(Clock::now() - start).count()
                                : NotAnsweredMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        sent = stranger.Sent();
        answered = stranger.Answered();
    }
    std::ranges::sort(pages);
    state.counters["server_sdk_page_p99_beside_unframed_heads_ms"] =
        pages.empty() ? NotAnsweredMs : pages[std::min(pages.size() - 1, pages.size() * 99 / 100)];
    state.counters["server_sdk_unframed_heads_sent"] = sent;
    state.counters["server_sdk_unframed_heads_answered"] = answered;
}
BENCHMARK(SdkPagesBesideUnframedHeads)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
