#include "engine/net/FramedSocket.h"
#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/HonestPlayers.h"
#include "server/support/Http2Attacks.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/RawHttp2.h"
#include "wire/session.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// Where an attack stops, so that it cannot take the machine's memory: a figure this high missed its goal by far.
constexpr long CapKib = 1024 * 1024;

HonestPlayers::Server AddressOf(const ServerProcess& server) {
    return {server.Url, server.Key, server.RoomsAddress, server.Fingerprint};
}

/// "ReusedTableEntry" -> "reused_table_entry".
std::string CounterName(Http2Attack attack) {
    std::string name;
    for (const char c : NameOf(attack)) {
        if (std::isupper(static_cast<unsigned char>(c)) && !name.empty()) {
            name += '_';
        }
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

/// Each HTTP/2 attack from four addresses, two connections each, for ten seconds beside two honest players: the most
/// memory that the server held above its idle self, and how the players fared.
void Http2Attacks(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto attack : AllHttp2Attacks()) {
            ServedProcess served;
            PrepareHttp2Attack(attack);
            HonestPlayers players(AddressOf(served.Process), 2, CounterName(attack));
            std::this_thread::sleep_for(1s);
            const MemoryWatch memory(served.Process, CapKib);
            std::vector<AttackTally> tallies(4);
            {
                std::vector<std::jthread> attackers;
                for (int address = 0; address < 4; ++address) {
                    attackers.emplace_back([&, address] {
                        tallies[address] = RunHttp2Attack(attack, served.Port(), served.Process.Key,
                                                          fmt::format("127.0.{}.{}", 80 + int(attack), 1 + address),
                                                          10s, 2, [&] { return !memory.Over(); });
                    });
                }
            }
            players.Stop();
            const auto name = CounterName(attack);
            int held = 0;
            for (const auto& tally : tallies) {
                held += tally.Held;
            }
            state.counters["server_h2_" + name + "_mb"] = double(memory.PeakAboveIdleKib()) / 1024;
            state.counters["server_h2_" + name + "_connections_held"] = held;
            state.counters["server_h2_" + name + "_honest_failures"] = players.Of().Failures;
            state.counters["server_h2_" + name + "_honest_p99_ms"] = players.Of().P99Ms;
        }
    }
}
BENCHMARK(Http2Attacks)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// 320 sources, the /64s of one /48 (or, where IPv6 cannot be routed to loopback, IPv4 addresses of networks of their
/// own), hold answers of 250 KB behind windows of 0 on the 32 streams of a connection each, connecting again as the
/// server ends them, for 15 seconds, with connection_memory_mb=256: the most memory that the server held above its idle
/// self, and how two players beside them fared; then the same with windows of a byte, which take the first byte of
/// each answer, so that the server goes past the bound and sheds those that hold the answers.
void ShutWindowsFrom320Sources(benchmark::State& state) {
    // The cap stops the crowd past four times the bound: a figure that high missed its goal by far.
    constexpr long ShutWindowCapKib = 4 * CapKib;
    constexpr int Sources = 320;
    auto sources = LoopbackIpv6::OfOneNetwork(48, Sources, 3);
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        fmt::print("No IPv6 sources ({}): the shut windows come from IPv4 addresses\n", whyNot);
        sources = LoopbackSources(Sources, 40);
    }
    for (auto _ : state) {
        for (const std::uint32_t window : {0u, 1u}) {
            const std::string name = window == 0 ? "server_shut_windows" : "server_one_byte_windows";
            ServedProcess served({}, ServedProcess::EveryAddress(), "connection_memory_mb=256\n");
            BareClient keeper(served.Process.Url, served.Process.Key);
            keeper.SignIn("device-of-keeper");
            const auto object = KeepObjects(keeper, 1, 250'000);
            HonestPlayers players(AddressOf(served.Process), 2, fmt::format("beside-windows-of-{}", window));
            std::this_thread::sleep_for(1s);
            const MemoryWatch memory(served.Process, ShutWindowCapKib);
            {
                const ShutWindowCrowd crowd(sources, served.Port(), object, window);
                for (int second = 0; second < 15 && !memory.Over(); ++second) {
                    std::this_thread::sleep_for(1s);
                }
                state.counters[name + "_connections"] = crowd.Opened();
                state.counters[name + "_connections_ended"] = crowd.Ended();
            }
            players.Stop();
            state.counters[name + "_320_sources_mb"] = double(memory.PeakAboveIdleKib()) / 1024;
            state.counters[name + "_honest_failures"] = players.Of().Failures;
            state.counters[name + "_honest_p99_ms"] = players.Of().P99Ms;
        }
    }
}
BENCHMARK(ShutWindowsFrom320Sources)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// Three addresses keep open every TLS connection to the backend that the server lets them and as many that never
/// start TLS, on a server of 1,024 open files, which both ports share: the share of 30 newcomers who sign in on a new
/// connection and join a room.
void NewcomersBesideThreeAddressesThatHoldAllTheyCan(benchmark::State& state) {
    constexpr int Newcomers = 30;
    const ServedProcess served("1024");
    int signedIn = 0;
    int joined = 0;
    for (auto _ : state) {
        const IdleHttp2Flood flood({"127.0.90.1", "127.0.90.2", "127.0.90.3"}, served.Port(), 4000);
        std::this_thread::sleep_for(10s);
        for (int newcomer = 0; newcomer < Newcomers; ++newcomer) {
            BareClient client(served.Process.Url, served.Process.Key);
            try {
                client.SignIn(fmt::format("device-of-newcomer-{}", newcomer));
                ++signedIn;
                joined += JoinRoom(AddressOf(served.Process), client, fmt::format("room-{}", newcomer)) != nullptr;
            } catch (const Refusal&) {
            }
            std::this_thread::sleep_for(200ms);
        }
        state.counters["server_idle_flood_connections_held"] = flood.Held() + flood.HalfOpen();
        state.counters["server_idle_flood_connections_ended"] = flood.Ended();
    }
    state.counters["server_newcomers_signed_in_beside_idle_floods"] = double(signedIn) / Newcomers;
    state.counters["server_newcomers_beside_idle_floods"] = double(joined) / Newcomers;
}
BENCHMARK(NewcomersBesideThreeAddressesThatHoldAllTheyCan)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// Twenty addresses, four connections each, keep 128 saves in hand apiece as fast as they are answered, for 15
/// seconds: the p99 of the calls of two honest players beside them.
void HonestCallsBesideCallsInHand(benchmark::State& state) {
    const ServedProcess served;
    CallsInHandFlood strangers(served.Process.Url, served.Process.Key, 20, 91);
    for (auto _ : state) {
        HonestPlayers players(AddressOf(served.Process), 2, "beside-calls");
        const int answered = strangers.HoldFor(15s);
        players.Stop();
        state.counters["server_calls_in_hand_honest_p99_ms"] = players.Of().P99Ms;
        state.counters["server_calls_in_hand_honest_p50_ms"] = players.Of().P50Ms;
        state.counters["server_calls_in_hand_honest_failures"] = players.Of().Failures;
        state.counters["server_calls_in_hand_answered"] = answered;
    }
}
BENCHMARK(HonestCallsBesideCallsInHand)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// Two connections park 9 MiB each of the bodies of calls that never end, 1 KiB a frame, on a server whose
/// connections may hold 16 MiB in all, the least that it takes, until it sheds one for holding more: the memory that
/// the server grew by meanwhile, over the 16 MiB that it counted them at.
void ParkedBodyMemory(benchmark::State& state) {
    constexpr long BoundMib = 16;
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("corvel-parked-{}", getpid());
    std::filesystem::create_directories(folder / "server");
    {
        // The first start writes the settings, which the bound joins.
        const ServerProcess first(folder / "server", {}, folder / "server.log");
    }
    std::ofstream(folder / "server" / "server.conf", std::ios::app)
        << fmt::format("connection_memory_mb={}\n", BoundMib);
    for (auto _ : state) {
        ServerProcess server(folder / "server", {}, folder / "server.log");
        const int port = std::stoi(server.Url.substr(server.Url.rfind(':') + 1));
        std::this_thread::sleep_for(1s);
        const long idle = server.ResidentKib();
        // The most that it holds from now on.
        std::ofstream(fmt::format("/proc/{}/clear_refs", server.Id())) << "5";
        const auto body = RawHttp2::GrpcMessage(std::string(3 << 20, 'x'), false);
        RawHttp2 first(port, "127.0.95.1");
        RawHttp2 second(port, "127.0.95.2");
        for (auto* parking : {&first, &second}) {
            parking->Preface();
            for (const uint32_t stream : {1u, 3u, 5u}) {
                parking->Send(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Hpack().Call(Rpc::Echo.Path).Bytes());
                parking->SendMessage(stream, body, /*endStream=*/false, 1s, 1024);
            }
        }
        const int ended = first.EndsWithin(5s) + second.EndsWithin(5s);
        state.counters["server_parked_body_memory_over_count"] =
            double(server.PeakKib() - idle) / double(BoundMib * 1024);
        state.counters["server_parked_body_connections_ended"] = ended;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ParkedBodyMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
