#include "engine/data/Json.h"
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"
#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/TestPostgres.h"
#include "server/support/TestServer.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/profile.pb.h"
#include "wire/room_invites.pb.h"
#include "wire/storage.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <queue>
#include <random>
#include <span>
#include <thread>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

/// Runs the job for each index on that many threads at once.
void InParallel(int count, int threads, const std::function<void(int)>& job) {
    std::atomic<int> next = 0;
    std::vector<std::jthread> workers;
    for (int worker = 0; worker < threads; ++worker) {
        workers.emplace_back([&] {
            for (int index = next++; index < count; index = next++) {
                job(index);
            }
        });
    }
}

/// Players with sessions on the server, each on a connection of its own. A network may open only so many accounts
/// in a while, and these all come from loopback: the server's clock moves on past that while they sign up, and back
/// to where it ends up before they sign in again, so that every session is fresh.
std::vector<std::unique_ptr<BareClient>> SignUp(TestServer& server, int first, int count, std::string_view kind) {
    // The server's default: sixty at once, and as many again in an hour.
    constexpr int AccountsAtOnce = 60;
    constexpr int WindowSeconds = 60 * 60 + 1;
    std::vector<std::unique_ptr<BareClient>> clients(count);
    for (int batch = 0; batch < count; batch += AccountsAtOnce) {
        server.Advance(WindowSeconds);
        InParallel(std::min(AccountsAtOnce, count - batch), AccountsAtOnce, [&](int index) {
            clients[batch + index] = std::make_unique<BareClient>(server.Url(), server.Key());
            clients[batch + index]->SignIn(fmt::format("{}-{}", kind, first + batch + index));
        });
    }
    InParallel(count, 32, [&](int index) {
        clients[index] = std::make_unique<BareClient>(server.Url(), server.Key());
        clients[index]->SignIn(fmt::format("{}-{}", kind, first + index));
    });
    return clients;
}

// Game-like clients: what one server process holds.

/// A player's game as the server sees it: signed in on a connection of its own, it makes one ordinary call every
/// few seconds, in the round that a game's screens and timers make them: presence, invitations, friends, its save
/// after a match and the match's board.
class GameLikeClient {
public:
    static constexpr auto Interval = std::chrono::milliseconds(3000);
    static constexpr int Steps = 6;

    GameLikeClient(std::unique_ptr<BareClient> client, int number) : _client(std::move(client)), _number(number) {
        auto& document = *_save.add_objects();
        document.set_collection("PlayerData");
        document.set_key("World");
        document.set_value(std::string(4096, 'x'));
        _score.set_instance_id("party-1");
        _score.mutable_global_num_scores()->set_max_top_scores(50);
    }

    static constexpr std::string_view StepNames[Steps] = {"presence", "invitations", "presence",
                                                          "friends",  "save",        "board"};

    /// Which call of its round comes next.
    int Step() const { return _step % Steps; }

    /// The next call of its round; false when the server refused it.
    bool Call() {
        try {
            switch (_step++ % Steps) {
            case 0:
            case 2:
                _client->Call(Rpc::PresencePing);
                break;
            case 1:
                _client->Call(Rpc::RoomInvitesSync);
                break;
            case 3:
                _client->Call(Rpc::GetFriends);
                break;
            case 4: {
                const auto written = _client->Call(Rpc::WriteStorageObjects, _save);
                _save.mutable_objects(0)->set_version(written.acks(0).version());
                break;
            }
            default:
                _score.set_score(_number + _step);
                _client->Call(Rpc::CorvelLeaderboardSync, _score);
            }
        } catch (const Refusal&) {
            return false;
        }
        return true;
    }

    Clock::time_point Due;

private:
    std::unique_ptr<BareClient> _client;
    int _number;
    int _step = 0;
    Wire::WriteStorageObjectsRequest _save;
    Wire::CorvelLeaderboardSyncReq _score;
};

struct Later {
    bool operator()(const GameLikeClient* left, const GameLikeClient* right) const { return left->Due > right->Due; }
};

struct Level {
    double P99 = 0;
    int Errors = 0;
    int Calls = 0;
    /// Each kind of call's own.
    std::string P99ByCall;
};

/// Plays the clients for a while, each call when it falls due, and times each from then: a call that waits for a
/// free worker waits because the server is slow.
Level PlayFor(std::span<const std::unique_ptr<GameLikeClient>> clients, std::chrono::seconds span) {
    std::priority_queue<GameLikeClient*, std::vector<GameLikeClient*>, Later> due;
    std::mt19937 random(1);
    const auto start = Clock::now();
    for (const auto& client : clients) {
        client->Due = start + std::chrono::milliseconds(random() % GameLikeClient::Interval.count());
        due.push(client.get());
    }
    std::mutex mutex;
    std::vector<double> times;
    std::vector<double> timesByStep[GameLikeClient::Steps];
    std::atomic<int> errors = 0;
    const auto end = start + span;
    constexpr int Workers = 128;
    InParallel(Workers, Workers, [&](int) {
        for (;;) {
            GameLikeClient* client = nullptr;
            {
                const std::lock_guard lock(mutex);
                if (due.top()->Due >= end) {
                    return;
                }
                client = due.top();
                due.pop();
            }
            std::this_thread::sleep_until(client->Due);
            const int step = client->Step();
            const bool answered = client->Call();
            const double taken = Milliseconds(Clock::now() - client->Due).count();
            const std::lock_guard lock(mutex);
            times.push_back(taken);
            timesByStep[step].push_back(taken);
            errors += !answered;
            client->Due += GameLikeClient::Interval;
            due.push(client);
        }
    });
    std::string byCall;
    for (int step = 0; step < GameLikeClient::Steps; ++step) {
        byCall += fmt::format(" {} {:.1f}", GameLikeClient::StepNames[step], Percentile(timesByStep[step], 99));
    }
    return {
        .P99 = Percentile(times, 99), .Errors = errors, .Calls = static_cast<int>(times.size()), .P99ByCall = byCall};
}

/// The most game-like clients that one server holds with ordinary calls answered within 100 ms for 99 in 100: the
/// crowd grows in steps until a step misses.
void ServerGameLikeClients(benchmark::State& state) {
    constexpr double GoalMilliseconds = 100;
    constexpr int StepsOfClients[] = {500, 1000, 2000, 3000, 4000};
    TestServer server;
    std::vector<std::unique_ptr<GameLikeClient>> everyone;
    for (auto& client : SignUp(server, 0, std::ranges::max(StepsOfClients), "game-like")) {
        everyone.push_back(std::make_unique<GameLikeClient>(std::move(client), std::ssize(everyone)));
    }
    int held = 0;
    bool everyStepHeld = true;
    Level atGoal;
    for (auto _ : state) {
        for (const int count : StepsOfClients) {
            const Level level = PlayFor(std::span(everyone).first(count), std::chrono::seconds(15));
            fmt::print(stderr, "{} game-like clients: {} calls, p99 {:.1f} ms ({}), {} refused\n", count, level.Calls,
                       level.P99, level.P99ByCall, level.Errors);
            if (count == 2000) {
                atGoal = level;
            }
            const bool holds = level.P99 < GoalMilliseconds && level.Errors == 0;
            everyStepHeld = everyStepHeld && holds;
            if (everyStepHeld) {
                held = count;
            }
            // The goal's own crowd is always measured.
            if (!holds && count >= 2000) {
                break;
            }
        }
    }
    state.counters["server_game_like_clients"] = held;
    state.counters["server_2000_game_like_p99_ms"] = atGoal.P99;
    state.counters["server_game_like_errors"] = atGoal.Errors;
}
BENCHMARK(ServerGameLikeClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Rooms.

/// A connection from that loopback address, which sends each message at once as the game's own sockets do; -1 when
/// none was made.
int ConnectWithoutDelayFrom(const std::string& from, int port) {
    const int descriptor = ConnectFrom(from, port);
    const int noDelay = 1;
    if (descriptor >= 0) {
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    }
    return descriptor;
}

/// A member on a connection of its own to the room service, from a loopback address that stands for its machine.
class RoomMember {
public:
    RoomMember(const TestServer& server, const BareClient& account, const std::string& room, const std::string& from)
        : _socket(ConnectWithoutDelayFrom(from, FramedSocket::SplitAddress(server.RoomsAddress()).value().second)) {
        const auto address = FramedSocket::SplitAddress(server.RoomsAddress()).value();
        if (!_socket.IsOpen()) {
            throw std::runtime_error("the room service took no connection");
        }
        Tls::ServerTrust trust(address.first, server.Fingerprint(), /*trustsFirstContact=*/false);
        if (!_socket.SecureAsClient(trust, std::chrono::seconds(10))) {
            throw std::runtime_error("the room service's TLS failed");
        }
        const auto parameters = Json::MakeObject({{"userId", Json(account.UserId)}, {"token", Json(account.Token)}});
        Send(Json::MakeObject({{"op", Json("auth")}, {"userId", Json(account.UserId)}, {"params", parameters}}));
        Until("authed");
        Send(Json::MakeObject({{"op", Json("join")}, {"room", Json(room)}, {"create", Json(true)}}));
        Until("joined");
    }

    bool Send(const Json& message) { return _socket.Send(message.Dump()); }

    void Until(std::string_view op) {
        for (auto text = _socket.Receive(); text; text = _socket.Receive()) {
            if (Json::Parse(*text)["op"].AsString() == op) {
                return;
            }
        }
        throw std::runtime_error(fmt::format("the room service closed before '{}'", op));
    }

    std::optional<std::string> Receive() { return _socket.Receive(); }

private:
    FramedSocket _socket;
};

std::int64_t MicrosecondsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

/// 100 rooms of six, whose hosts each send the room a change 20 times a second: how long the room service takes to
/// hand it to the other five, while one member of the first room has stopped reading and its host sends it 3 KB a
/// time, near the most that a member may keep sending on.
void Rooms100Of6(benchmark::State& state) {
    constexpr int RoomCount = 100;
    constexpr int Size = 6;
    constexpr auto Span = std::chrono::seconds(15);
    constexpr auto Period = std::chrono::milliseconds(50);
    TestServer server;
    const auto accounts = SignUp(server, 0, RoomCount * Size, "room-member");
    // Each member plays from a machine of its own, as players in rooms of six do.
    const auto machines = FloodAddresses(RoomCount * Size);
    std::vector<std::unique_ptr<RoomMember>> members(accounts.size());
    InParallel(RoomCount * Size, 32, [&](int index) {
        members[index] = std::make_unique<RoomMember>(server, *accounts[index], fmt::format("room-{}", index / Size),
                                                      machines[index]);
    });

    std::mutex mutex;
    std::vector<double> times;
    for (auto _ : state) {
        const auto end = Clock::now() + Span;
        std::vector<std::jthread> threads;
        for (int index = 0; index < RoomCount * Size; ++index) {
            const int room = index / Size;
            const bool host = index % Size == 0;
            if (room == 0 && index % Size == Size - 1) {
                continue; // stops reading
            }
            threads.emplace_back([&, index, room, host] {
                auto& member = *members[index];
                if (host) {
                    const std::string padding(room == 0 ? 3'000 : 16, 'x');
                    for (auto next = Clock::now(); next < end; next += Period) {
                        std::this_thread::sleep_until(next);
                        const auto props = Json::MakeObject({{"t", Json(MicrosecondsNow())}, {"pad", Json(padding)}});
                        if (!member.Send(Json::MakeObject({{"op", Json("set_player")}, {"props", props}}))) {
                            return;
                        }
                        // Its own change comes back to it too, which keeps its side of the connection read.
                        member.Until("player_props");
                    }
                    member.Send(Json::MakeObject({{"op", Json("leave")}}));
                    return;
                }
                std::vector<double> mine;
                for (auto text = member.Receive(); text && Clock::now() < end; text = member.Receive()) {
                    const Json message = Json::Parse(*text);
                    if (message["op"].AsString() == "player_props" && message["props"]["t"].IsNumber()) {
                        mine.push_back((MicrosecondsNow() - message["props"]["t"].AsInt64()) / 1000.0);
                    }
                }
                const std::lock_guard lock(mutex);
                times.insert(times.end(), mine.begin(), mine.end());
            });
        }
        threads.clear();
    }
    state.counters["rooms_100x6_p99_ms"] = Percentile(times, 99);
    state.counters["rooms_100x6_messages"] = static_cast<double>(times.size());
    members.clear();
}
BENCHMARK(Rooms100Of6)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A field of the process's /proc status, as its first number.
long StatusField(pid_t process, std::string_view name) {
    std::ifstream status(fmt::format("/proc/{}/status", process));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            return std::atol(line.c_str() + name.size() + 1);
        }
    }
    return -1;
}

/// What 200 connections cost the server that came through TLS and then never signed in. The server runs in a
/// process of its own; with CORVEL_TEST_DATABASE=postgresql, on PostgreSQL, as the other servers here then are.
void IdleConnections(benchmark::State& state) {
    constexpr int Count = 200;
    const auto data = std::filesystem::temp_directory_path() / fmt::format("corvel-bench-idle-{}", getpid());
    std::string whyNot;
    TestPostgres* postgres = TestPostgres::IsChosen() ? TestPostgres::Shared(whyNot) : nullptr;
    if (TestPostgres::IsChosen() && !postgres) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    const auto server = std::make_unique<ServerProcess>(data, postgres ? postgres->NewDatabase() : std::string());
    const auto residentBytes = [&] { return StatusField(server->Id(), "VmRSS") * 1024.0; };
    const auto threads = [&] { return static_cast<int>(StatusField(server->Id(), "Threads")); };
    const auto address = FramedSocket::SplitAddress(server->RoomsAddress).value();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double before = residentBytes();
    const int threadsBefore = threads();
    double after = before;
    int threadsAfter = threadsBefore;
    // From as many addresses as the rooms let that many wait from.
    const auto from = FloodAddresses(10);
    for (auto _ : state) {
        std::vector<std::unique_ptr<FramedSocket>> idle;
        for (int index = 0; index < Count; ++index) {
            const int descriptor = ConnectFrom(from[index % from.size()], address.second);
            auto& socket = *idle.emplace_back(std::make_unique<FramedSocket>(descriptor));
            Tls::ServerTrust trust(address.first, server->Fingerprint, /*trustsFirstContact=*/false);
            if (descriptor < 0 || !socket.SecureAsClient(trust, std::chrono::seconds(5))) {
                state.SkipWithError("the room service refused an idle connection");
                return;
            }
        }
        // Well within the time a connection has to sign in.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        after = residentBytes();
        threadsAfter = threads();
    }
    state.counters["server_200_idle_connections_mb"] = (after - before) / (1024.0 * 1024.0);
    state.counters["server_200_idle_connections_threads"] = threadsAfter - threadsBefore;
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
BENCHMARK(IdleConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
