#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/HandshakeFlood.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, values.size() * std::size_t(percent) / 100)];
}

/// Twenty addresses, each of a network of its own, open 500 TLS connections a second each for twelve seconds, every
/// one of them finishing its handshake and sending an Echo, past the backend's max_connections (2,000 here, so that
/// the flood holds it within its first second), while a player opens a new connection every 20 ms and signs in on her
/// own: how long each took at the 99th percentile. A connection or sign-in that failed counts as the longest that it
/// was waited for.
void HonestPlayerBesideAnAnsweredHandshakeFlood(benchmark::State& state) {
    constexpr auto Patience = 3s;
    const ServedProcess served;
    const int port = served.Port();
    BareClient ann(served.Process.Url, served.Process.Key);
    Wire::AuthenticateDeviceRequest signIn;
    signIn.mutable_account()->set_id("device-of-ann");
    if (ann.Try(Rpc::AuthenticateDevice, signIn) != StatusCode::Ok) {
        state.SkipWithError("the player could not sign in");
        return;
    }
    std::vector<std::string> from;
    for (int network = 0; network < 20; ++network) {
        from.push_back(fmt::format("127.{}.0.1", 100 + network));
    }
    std::vector<double> connects;
    std::vector<double> signIns;
    int failed = 0;
    for (auto _ : state) {
        HandshakeFlood flood(from, port, 500, HandshakeFlood::Kind::Calls);
        std::this_thread::sleep_for(2s);
        for (const auto until = Clock::now() + 10s; Clock::now() < until;) {
            const auto took = TimeToSecure("127.0.0.1", port, Patience);
            connects.push_back(took ? took->count() : double(std::chrono::milliseconds(Patience).count()));
            failed += !took;
            const auto start = Clock::now();
            failed += ann.Try(Rpc::AuthenticateDevice, signIn) != StatusCode::Ok;
            signIns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(20ms);
        }
        state.counters["server_answered_handshake_flood_secured"] = flood.Secured();
        state.counters["server_answered_handshake_flood_refused"] = flood.Failed();
        state.counters["server_answered_handshake_flood_ended"] = flood.Ended();
    }
    state.counters["server_connect_p50_beside_answered_handshake_flood_ms"] = Percentile(connects, 50);
    state.counters["server_connect_p99_beside_answered_handshake_flood_ms"] = Percentile(connects, 99);
    state.counters["server_sign_in_p50_beside_answered_handshake_flood_ms"] = Percentile(signIns, 50);
    state.counters["server_sign_in_p99_beside_answered_handshake_flood_ms"] = Percentile(signIns, 99);
    state.counters["server_answered_handshake_flood_honest_failures"] = failed;
}
BENCHMARK(HonestPlayerBesideAnAnsweredHandshakeFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
