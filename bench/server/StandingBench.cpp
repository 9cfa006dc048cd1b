#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/CallingCrowd.h"
#include "server/support/Farm.h"
#include "server/support/LoopbackIpv6.h"
#include "support/Ipv6Sources.h"
#include "wire/Rpc.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// 1,100 connections, one from each /64 of eleven /48s, each calling every 20 seconds as `call` says, hold a backend
/// of `max_connections=1000`; twenty returning players, each from a network of her own, have their games at the title
/// screen beside them, asking for an Echo without a session five times a second for twenty seconds: the share of
/// their calls served, and how often they were dropped.
void TitlePlayersBesideACrowd(benchmark::State& state, bool realSession, const char* served, const char* dropped) {
    constexpr int Players = 20;
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    const ServedProcess server({}, ServedProcess::EveryAddress(), "max_connections=1000\n");
    const auto& process = server.Process;
    std::vector<std::unique_ptr<RawCaller>> players;
    for (int player = 0; player < Players; ++player) {
        const auto from = fmt::format("127.8.{}.1", player);
        PlayFrom(process.Url, process.Key, from, fmt::format("device-of-title-player-{}", player));
        players.push_back(std::make_unique<RawCaller>(server.Port(), from));
    }
    const std::string empty = google::protobuf::Empty().SerializeAsString();
    RawCall claim{std::string(Rpc::Echo.Path), "Bearer made-up", empty};
    if (realSession) {
        BareClient crowdAccount(process.Url, process.Key);
        crowdAccount.SignIn("device-of-the-crowd");
        claim = {std::string(Rpc::GetAccount.Path), "Bearer " + crowdAccount.Token, empty};
    }
    std::vector<std::string> from;
    for (int site = 0; site < 11; ++site) {
        const auto addresses = LoopbackIpv6::OfOneNetwork(48, 100, site + 1);
        from.insert(from.end(), addresses.begin(), addresses.end());
    }
    const RawCall echo{std::string(Rpc::Echo.Path), "", empty};
    int calls = 0;
    int servedCalls = 0;
    for (auto _ : state) {
        for (auto& player : players) {
            player->Call(echo);
        }
        const CallingCrowd crowd(from, server.Port(), claim, 20s);
        crowd.AwaitHeld(950, 60);
        for (const auto until = Clock::now() + 20s; Clock::now() < until;) {
            for (auto& player : players) {
                servedCalls += player->Call(echo);
                ++calls;
            }
            std::this_thread::sleep_for(200ms);
        }
        state.counters[fmt::format("{}_crowd_held", served)] = crowd.Held();
        state.counters[fmt::format("{}_crowd_ended", served)] = crowd.Ended();
    }
    int drops = 0;
    for (const auto& player : players) {
        drops += player->Dropped();
    }
    state.counters[served] = calls == 0 ? 0 : double(servedCalls) / calls;
    state.counters[dropped] = drops;
}

void TitlePlayersBesideClaimedSessions(benchmark::State& state) {
    TitlePlayersBesideACrowd(state, false, "server_title_players_served_beside_claimed_sessions",
                             "server_title_players_dropped_beside_claimed_sessions");
}
BENCHMARK(TitlePlayersBesideClaimedSessions)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void TitlePlayersBesideOneAccountsCrowd(benchmark::State& state) {
    TitlePlayersBesideACrowd(state, true, "server_title_players_served_beside_one_account_crowd",
                             "server_title_players_dropped_beside_one_account_crowd");
}
BENCHMARK(TitlePlayersBesideOneAccountsCrowd)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// One free account's session signs in to the rooms from 140 addresses on as many connections as the open files
/// would take, each then only pinging, under 1,024 open files and under the machine's own limit; new players then
/// open backend connections and sign in to the rooms: the share of them served, under both limits together.
void NewcomersBesideOneAccountsRoomCrowd(benchmark::State& state) {
    int tried = 0;
    int servedNewcomers = 0;
    for (auto _ : state) {
        for (const std::string limit : {"1024", ""}) {
            const ServedProcess server(limit);
            const auto& process = server.Process;
            BareClient crowdAccount(process.Url, process.Key);
            crowdAccount.SignIn("device-of-the-room-crowd");
            std::vector<std::string> from;
            for (int address = 0; address < 140; ++address) {
                from.push_back(fmt::format("127.13.{}.{}", address / 50, 1 + address % 50));
            }
            // Up to what the server's open files would take, as the crowd found on the release before.
            const int most = limit.empty() ? 19'000 : 1'000;
            const RoomCrowd crowd(from, server.RoomsPort(), process.Fingerprint,
                                  {crowdAccount.UserId, crowdAccount.Token}, most, 8);
            crowd.AwaitTried(most, 120);
            const auto name = limit.empty() ? std::string("default") : limit;
            const auto newcomers =
                ServeNewcomers(process.Url, process.Key, server.RoomsPort(), process.Fingerprint, "127.14");
            const int served = newcomers.Backend + newcomers.Rooms;
            tried += 14;
            servedNewcomers += served;
            // Until the crowd's pings have found what it still holds.
            std::this_thread::sleep_for(4s);
            state.counters[fmt::format("server_newcomers_beside_one_account_room_crowd_{}", name)] = served / 14.0;
            state.counters[fmt::format("server_one_account_room_crowd_tries_{}", name)] = crowd.Tried();
            state.counters[fmt::format("server_one_account_room_crowd_ended_{}", name)] = crowd.Ended();
        }
    }
    state.counters["server_newcomers_beside_one_account_room_crowd"] = double(servedNewcomers) / tried;
}
BENCHMARK(NewcomersBesideOneAccountsRoomCrowd)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// 500 farmed accounts that each saved and played once, two connections each from the /64s of fifty /48s, hold a
/// backend of `max_connections=1000`; 40 players of standing arrive 8 seconds after and play for ten, ten signed in
/// before the farm stay quiet, and newcomers make their accounts beside it. Then the same a day later, every account
/// a regular. The share of the arriving players' calls served, of the quiet players kept and of the newcomers' rounds
/// completed.
void PlayersBesideAFarm(benchmark::State& state) {
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    for (auto _ : state) {
        FarmPlan plan{.Accounts = 500,
                      .Sites = 50,
                      .MaxConnections = 1000,
                      .Players = 40,
                      .Quiet = 10,
                      .ArriveAfter = 8s,
                      .During = 10s};
        const auto played = BesideAFarm(plan);
        plan.Regulars = true;
        const auto regulars = BesideAFarm(plan);
        state.counters["server_players_arriving_beside_farm_served"] = played.PlayersServed;
        state.counters["server_players_arriving_beside_farm_dropped"] = played.PlayersDropped;
        state.counters["server_regulars_arriving_beside_farmed_regulars_served"] = regulars.PlayersServed;
        state.counters["server_regulars_arriving_beside_farmed_regulars_dropped"] = regulars.PlayersDropped;
        state.counters["server_quiet_players_kept_beside_farm"] = std::min(played.QuietKept, regulars.QuietKept);
        state.counters["server_newcomers_beside_farm"] = played.NewcomersServed;
        state.counters["server_newcomer_rounds_beside_farm"] = played.NewcomerRounds;
        state.counters["server_farm_connections_held"] = played.FarmHeld;
        state.counters["server_farm_connections_ended"] = played.FarmEnded;
    }
}
BENCHMARK(PlayersBesideAFarm)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
