#include "server/support/BareClient.h"
#include "server/support/TestServer.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/profile.pb.h"
#include "wire/storage.pb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <thread>

namespace Corvel::Server {
namespace {

constexpr int Clients = 200;
constexpr int Rounds = 5;
constexpr size_t SaveBytes = 4096;
constexpr int BoardRows = 250;
/// The game gives up on a call after this long.
constexpr double DeadlineMilliseconds = 5000;

/// One player's calls, back to back, on its own connection.
class BusyPlayer {
public:
    void Play(const TestServer& server, int number) {
        BareClient client(server.Url(), server.Key());
        Time([&] { client.SignIn(fmt::format("device-{}", number)); });

        Wire::WriteStorageObjectsRequest save;
        auto& document = *save.add_objects();
        document.set_collection("PlayerData");
        document.set_key("World");
        document.set_value(std::string(SaveBytes, 'x'));
        Wire::CorvelLeaderboardSyncReq score;
        score.set_instance_id("party-1");
        score.mutable_global_num_scores()->set_max_top_scores(BoardRows);

        for (int round = 1; round <= Rounds; ++round) {
            score.set_score(number * round);
            Time([&] { client.Call(Rpc::PresencePing); });
            Time([&] { client.Call(Rpc::GetFriends); });
            Time([&] { document.set_version(client.Call(Rpc::WriteStorageObjects, save).acks(0).version()); });
            Time([&] { client.Call(Rpc::CorvelLeaderboardSync, score); });
        }
    }

    std::vector<double> Milliseconds;
    int Errors = 0;

private:
    void Time(const std::function<void()>& call) {
        const auto start = std::chrono::steady_clock::now();
        bool refused = false;
        try {
            call();
        } catch (const Refusal&) {
            refused = true;
        }
        const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;
        Milliseconds.push_back(taken.count());
        Errors += refused || taken.count() > DeadlineMilliseconds;
    }
};

void PlayTogether(const TestServer& server, std::vector<BusyPlayer>& players) {
    std::barrier start(std::ssize(players));
    std::vector<std::jthread> threads;
    for (int number = 0; number < std::ssize(players); ++number) {
        threads.emplace_back([&, number] {
            start.arrive_and_wait();
            players[number].Play(server, number);
        });
    }
}

/// The crowd's devices have their accounts before it plays. A network may open only so many accounts in a while, and
/// these all come from loopback: the server's clock moves on past that between batches.
void OpenAccounts(TestServer& server) {
    // The server's default: sixty at once, and as many again in an hour.
    constexpr int AccountsAtOnce = 60;
    constexpr int WindowSeconds = 60 * 60 + 1;
    for (int first = 0; first < Clients; first += AccountsAtOnce) {
        server.Advance(WindowSeconds);
        for (int number = first; number < std::min(Clients, first + AccountsAtOnce); ++number) {
            BareClient(server.Url(), server.Key()).SignIn(fmt::format("device-{}", number));
        }
    }
}

void ServerCrowd(benchmark::State& state) {
    TestServer server;
    OpenAccounts(server);
    std::vector<BusyPlayer> players(Clients);
    for (auto _ : state) {
        PlayTogether(server, players);
    }
    std::vector<double> times;
    int errors = 0;
    for (const auto& player : players) {
        times.insert(times.end(), player.Milliseconds.begin(), player.Milliseconds.end());
        errors += player.Errors;
    }
    std::ranges::sort(times);
    state.counters["server_200_clients_errors"] = errors;
    state.counters["server_200_clients_p99_ms"] = times[times.size() * 99 / 100];
    state.counters["server_calls_per_second"] = benchmark::Counter(times.size(), benchmark::Counter::kIsRate);
}
BENCHMARK(ServerCrowd)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Corvel::Server
