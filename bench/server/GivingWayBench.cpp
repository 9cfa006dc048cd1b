#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/OneConnectionEach.h"
#include "server/support/OtherNetwork.h"
#include "support/Ipv6Sources.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// 10,400 sources of one /48, one TLS connection each past the HTTP/2 preface, hold the backend at its 10,000
/// connections; a player at the /64 of that /48 that sorts last calls on her game's connection, and her other
/// device's game starts again, signs in afresh and calls, 50 times: the share of her calls served. (One device that
/// signs in again and again keeps only its latest sessions, so the game that goes on playing is another device's.)
void HighAddressPlayerBesideOneConnectionSources(benchmark::State& state) {
    constexpr int Sources = 10'400;
    constexpr int Rounds = 50;
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    const ServedProcess served({}, ServedProcess::EveryAddress());
    int servedCalls = 0;
    for (auto _ : state) {
        const OneConnectionEach strangers(LoopbackIpv6::OfOneNetwork(48, Sources, 2), served.Port(),
                                          OneConnectionEach::Kind::Http2, 8);
        strangers.AwaitHeld(9'900, 120);
        const OtherNetwork home(served.Process.Url, LoopbackIpv6::LastOf(48, 2));
        // Her game's connection, and each round a new one, as a game that starts again makes.
        BareClient playing(home.Url(), served.Process.Key);
        try {
            playing.SignIn("device-of-ann");
        } catch (const Refusal&) {
        }
        for (int round = 0; round < Rounds; ++round) {
            servedCalls += playing.Try(Rpc::GetAccount) == StatusCode::Ok;
            BareClient starting(home.Url(), served.Process.Key);
            try {
                starting.SignIn("device-of-ann-phone");
                ++servedCalls;
                servedCalls += starting.Try(Rpc::GetAccount) == StatusCode::Ok;
            } catch (const Refusal&) {
            }
            std::this_thread::sleep_for(50ms);
        }
        state.counters["server_high_address_strangers_held"] = strangers.Held();
        state.counters["server_high_address_strangers_ended"] = strangers.Ended();
    }
    state.counters["server_high_address_player_served"] = double(servedCalls) / (3 * Rounds);
}
BENCHMARK(HighAddressPlayerBesideOneConnectionSources)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A client from its own loopback address, through a relay of its own.
class Caller {
public:
    Caller(const ServerProcess& server, const std::string& from)
        : _network(std::make_unique<OtherNetwork>(server.Url, from)), _client(_network->Url(), server.Key) {}

    bool AsksForACode(const std::string& address) const {
        Wire::AuthenticateEmailRequestCodeRequest request;
        request.set_email(address);
        return _client.Try(Rpc::AuthenticateEmailRequestCode, request) == StatusCode::Ok;
    }

private:
    std::unique_ptr<OtherNetwork> _network;
    BareClient _client;
};

/// Twelve IPv4 networks ask for every code that they may have mailed, which takes the three quarters of the server's
/// bound that anyone may have; 100 fresh addresses of four /24s then ask for one each: the share of 20 newcomers on
/// networks of their own who still get theirs.
void CodesForNewcomersBesideFreshAddresses(benchmark::State& state) {
    constexpr int Newcomers = 20;
    const ServedProcess served;
    int newcomers = 0;
    int fresh = 0;
    for (auto _ : state) {
        for (int network = 1; network <= 12; ++network) {
            const Caller flooder(served.Process, fmt::format("127.3.{}.1", network));
            for (int address = 0; address < 30; ++address) {
                flooder.AsksForACode(fmt::format("flood{}-{}@example.org", network, address));
            }
        }
        for (int address = 0; address < 100; ++address) {
            fresh += Caller(served.Process, fmt::format("127.5.{}.{}", address % 4, 1 + address / 4))
                         .AsksForACode(fmt::format("fresh{}@example.org", address));
        }
        for (int network = 1; network <= Newcomers; ++network) {
            newcomers += Caller(served.Process, fmt::format("127.6.{}.1", network))
                             .AsksForACode(fmt::format("new{}@example.org", network));
        }
    }
    state.counters["server_codes_for_fresh_addresses"] = fresh;
    state.counters["server_codes_for_newcomers_beside_100_addresses"] = double(newcomers) / Newcomers;
}
BENCHMARK(CodesForNewcomersBesideFreshAddresses)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
