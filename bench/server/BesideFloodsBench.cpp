#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/HandshakeFlood.h"
#include "server/support/RawHttp2.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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

/// A player who signs in every 20 ms on a connection of her own while `flood` runs: her sign-ins' times.
std::vector<double> SignInsBeside(const ServerProcess& server, std::chrono::seconds during, int& failed) {
    BareClient ann(server.Url, server.Key);
    Wire::AuthenticateDeviceRequest signIn;
    signIn.mutable_account()->set_id("device-of-ann");
    std::vector<double> times;
    for (const auto until = Clock::now() + during; Clock::now() < until;) {
        const auto start = Clock::now();
        failed += ann.Try(Rpc::AuthenticateDevice, signIn) != StatusCode::Ok;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(20ms);
    }
    return times;
}

/// Twenty addresses, one connection each, keep sixteen Echo calls at a time in flight, sending the next sixteen as
/// soon as the last is answered, while a player signs in every 20 ms: her sign-ins at the 50th and 99th percentiles.
void HonestSignInBesideAnEchoFlood(benchmark::State& state) {
    const ServedProcess served;
    const int port = served.Port();
    const std::string key = BareClient(served.Process.Url, served.Process.Key).Authorization;
    std::atomic<long> answered = 0;
    std::vector<double> signIns;
    int failed = 0;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::vector<std::jthread> strangers;
        for (const auto& from : FloodAddresses(20)) {
            strangers.emplace_back([&, from] {
                const std::string headers = Hpack().Call(Rpc::Echo.Path, key).Bytes();
                const std::string message = RawHttp2::GrpcMessage("", false);
                while (!stop) {
                    RawHttp2 connection(port, from);
                    const std::string window{0x3f, char(0xff), 0, 0};
                    if (!connection.Preface() || !connection.Send(RawHttp2::WindowUpdate, 0, 0, window)) {
                        std::this_thread::sleep_for(10ms);
                        continue;
                    }
                    // A new connection now and then, as the connection keeps what it has seen of each stream.
                    for (std::uint32_t stream = 1; !stop && stream < 2048;) {
                        std::string calls;
                        for (int call = 0; call < 16; ++call, stream += 2) {
                            calls += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, headers);
                            calls += RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, message);
                        }
                        if (!connection.SendRaw(calls) || !connection.ClosesWithin(stream - 2, 2s)) {
                            break;
                        }
                        answered += 16;
                    }
                }
            });
        }
        std::this_thread::sleep_for(1s);
        const long before = answered;
        signIns = SignInsBeside(served.Process, 10s, failed);
        state.counters["server_echo_flood_calls_per_second"] = double(answered - before) / 10;
        stop = true;
    }
    state.counters["server_sign_in_p50_beside_echo_flood_ms"] = Percentile(signIns, 50);
    state.counters["server_sign_in_p99_beside_echo_flood_ms"] = Percentile(signIns, 99);
    state.counters["server_echo_flood_honest_failures"] = failed;
}
BENCHMARK(HonestSignInBesideAnEchoFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// Twenty addresses open 500 TLS connections a second each for ten seconds, past the backend's max_connections, while
/// a player opens a new connection every 20 ms and signs in on her own: how long each took at the 99th percentile. A
/// connection or sign-in that failed counts as the longest that it was waited for.
void HonestPlayerBesideAHandshakeFlood(benchmark::State& state) {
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
    std::vector<double> connects;
    std::vector<double> signIns;
    int failed = 0;
    for (auto _ : state) {
        HandshakeFlood flood(FloodAddresses(20), port, 500);
        // Until the flood holds max_connections.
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
        state.counters["server_handshake_flood_secured"] = flood.Secured();
        state.counters["server_handshake_flood_ended"] = flood.Ended();
    }
    state.counters["server_connect_p50_beside_handshake_flood_ms"] = Percentile(connects, 50);
    state.counters["server_connect_p99_beside_handshake_flood_ms"] = Percentile(connects, 99);
    state.counters["server_sign_in_p50_beside_handshake_flood_ms"] = Percentile(signIns, 50);
    state.counters["server_sign_in_p99_beside_handshake_flood_ms"] = Percentile(signIns, 99);
    state.counters["server_handshake_flood_honest_failures"] = failed;
}
BENCHMARK(HonestPlayerBesideAHandshakeFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
