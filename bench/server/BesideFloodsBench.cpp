#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/H2loadFlood.h"
#include "server/support/HandshakeFlood.h"
#include "server/support/RawHttp2.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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

/// A player beside a flood for that long (`TimeAPlayer`): her connections' and sign-ins' times added to those given, a
/// connection that failed counted as the three seconds that it was waited for.
void TimeBeside(int port, const BareClient& ann, std::chrono::milliseconds during, std::vector<double>& connects,
                std::vector<double>& signIns, int& failed) {
    const auto seen = TimeAPlayer(port, ann, "device-of-ann", during);
    connects.insert(connects.end(), seen.Connects.begin(), seen.Connects.end());
    connects.insert(connects.end(), std::size_t(seen.ConnectsFailed), 3000.0);
    signIns.insert(signIns.end(), seen.SignIns.begin(), seen.SignIns.end());
    failed += seen.ConnectsFailed + seen.SignInsFailed;
}

/// A player who signed in beside what `flood` sets going for as long as it runs, given the server's port and what times
/// her for ten seconds: every 20 ms a new connection of hers, and a sign-in on her own; how long each took at the 99th
/// percentile, each figure named after `name`. A connection or sign-in that failed counts as the longest that it was
/// waited for.
template <class Flood>
void PlayerBeside(benchmark::State& state, const ServedProcess& served, const std::string& name, Flood flood) {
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
        flood(port, [&] { TimeBeside(port, ann, 10s, connects, signIns, failed); });
    }
    state.counters["server_connect_p50_beside_" + name + "_ms"] = Percentile(connects, 50);
    state.counters["server_connect_p99_beside_" + name + "_ms"] = Percentile(connects, 99);
    state.counters["server_connect_max_beside_" + name + "_ms"] = Percentile(connects, 100);
    state.counters["server_sign_in_p50_beside_" + name + "_ms"] = Percentile(signIns, 50);
    state.counters["server_sign_in_p99_beside_" + name + "_ms"] = Percentile(signIns, 99);
    state.counters["server_" + name + "_honest_failures"] = failed;
}

/// Twenty addresses open 500 TLS connections a second each for twelve seconds, past the backend's max_connections.
void PlayerBesideAHandshakeFlood(benchmark::State& state, const std::vector<std::string>& from,
                                 HandshakeFlood::Kind kind, const std::string& flood) {
    const ServedProcess served;
    PlayerBeside(state, served, flood, [&](int port, const auto& timePlayer) {
        HandshakeFlood crowd(from, port, 500, kind);
        // Until the flood holds max_connections.
        std::this_thread::sleep_for(2s);
        timePlayer();
        state.counters["server_" + flood + "_secured"] = crowd.Secured();
        state.counters["server_" + flood + "_refused"] = crowd.Failed();
        state.counters["server_" + flood + "_ended"] = crowd.Ended();
    });
}

/// The flood from twenty addresses of one /24, each connection silent once it is secured.
void HonestPlayerBesideAHandshakeFlood(benchmark::State& state) {
    PlayerBesideAHandshakeFlood(state, FloodAddresses(20), HandshakeFlood::Kind::Silent, "handshake_flood");
}
BENCHMARK(HonestPlayerBesideAHandshakeFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// The flood from twenty addresses, each of a network of its own, each connection sending an Echo once it is secured,
/// with the server at its default max_connections.
void HonestPlayerBesideAnAnsweredHandshakeFlood(benchmark::State& state) {
    std::vector<std::string> from;
    for (int network = 0; network < 20; ++network) {
        from.push_back(fmt::format("127.{}.0.1", 100 + network));
    }
    PlayerBesideAHandshakeFlood(state, from, HandshakeFlood::Kind::Calls, "answered_handshake_flood");
}
BENCHMARK(HonestPlayerBesideAnAnsweredHandshakeFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// The load generator of HTTP/2 itself, from twenty addresses of one /24, each opening 500 new TLS connections a second
/// for twelve seconds with an Echo on each, while a player opens a new connection every 20 ms and signs in on her own.
void HonestPlayerBesideAnH2loadHandshakeFlood(benchmark::State& state) {
    if (!H2loadFlood::Available()) {
        state.SkipWithError("h2load is not installed");
        return;
    }
    const LoopbackSources sources(20);
    if (sources.Addresses().empty()) {
        state.SkipWithError("the loopback sources cannot be routed here (not root?)");
        return;
    }
    const ServedProcess served({}, ServedProcess::EveryAddress());
    PlayerBeside(state, served, "h2load_handshake_flood", [&](int port, const auto& timePlayer) {
        H2loadFlood crowd(sources.Addresses(), port, 500, 12);
        std::this_thread::sleep_for(1s);
        timePlayer();
        crowd.Wait();
        state.counters["server_h2load_handshake_flood_answered"] = double(crowd.Succeeded());
        state.counters["server_h2load_handshake_flood_refused"] = double(crowd.Failed());
    });
}
BENCHMARK(HonestPlayerBesideAnH2loadHandshakeFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
