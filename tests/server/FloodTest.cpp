#include "server/support/Flood.h"

#include "server/RawMember.h"
#include "server/ServerProcess.h"
#include "server/core/Crypto.h"
#include "server/core/Settings.h"
#include "server/support/BareClient.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"
#include "support/Sanitizers.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <google/protobuf/empty.pb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// A data folder of the test's own, gone with it.
struct Folder {
    std::filesystem::path Path = std::filesystem::temp_directory_path() / ("corvel-flood-" + Crypto::RandomUuid());
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

/// Signs the device in on a new connection: Ok once the server takes a new client again.
StatusCode SignInAfresh(const std::string& url, const std::string& key, const std::string& device) {
    Wire::AuthenticateDeviceRequest request;
    request.mutable_account()->set_id(device);
    return BareClient(url, key).Try(Rpc::AuthenticateDevice, request);
}

/// The seconds until a new client signs in, trying every tenth of a second for at most that long.
double SecondsUntilSignedIn(const std::string& url, const std::string& key, const std::string& device, double most) {
    const auto start = Clock::now();
    while (SignInAfresh(url, key, device) != StatusCode::Ok) {
        if (Seconds(Clock::now() - start).count() > most) {
            return most;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Seconds(Clock::now() - start).count();
}

int Mentions(const std::filesystem::path& log, std::string_view what) {
    std::ifstream file(log);
    int count = 0;
    for (std::string line; std::getline(file, line);) {
        count += line.find(what) != std::string::npos;
    }
    return count;
}

/// The soft limit of open files, as /proc shows it for the process.
long SoftLimitOfOpenFiles(pid_t process) {
    std::ifstream limits(fmt::format("/proc/{}/limits", process));
    for (std::string line; std::getline(limits, line);) {
        if (line.starts_with("Max open files")) {
            return std::stol(line.substr(std::string_view("Max open files").size()));
        }
    }
    return -1;
}

/// A soft limit below the hard one, as systems commonly start a process with, is raised to the hard one at the start.
TEST(ServerFlood, TheServerRaisesItsSoftLimitOfOpenFilesToTheHardOne) {
    const Folder data;
    std::filesystem::create_directories(data.Path);
    const ServerProcess server(data.Path / "server", {}, data.Path / "server.log", "256:4096");
    EXPECT_EQ(SoftLimitOfOpenFiles(server.Id()), 4096);
}

/// Should the backend's listening socket fail, as a shut down socket does, a new one takes its place on the same port.
TEST(ServerFlood, TheBackendsPortComesBackAfterItsSocketFails) {
    const TestServer server;
    const int port = PortOf(server.Url());
    int listening = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::stoi(entry.path().filename().string());
        int accepts = 0;
        socklen_t length = sizeof(accepts);
        sockaddr_in bound{};
        socklen_t boundLength = sizeof(bound);
        if (getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &accepts, &length) == 0 && accepts &&
            getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0 &&
            ntohs(bound.sin_port) == port) {
            listening = descriptor;
        }
    }
    ASSERT_GE(listening, 0);
    ASSERT_EQ(shutdown(listening, SHUT_RDWR), 0);
    EXPECT_LT(SecondsUntilSignedIn(server.Url(), server.Key(), "device-of-ann", 5), 2.0);
}

/// Silent connections from 40 addresses, a hundred more than the server's open files, held: with the common default
/// limits the backend and the rooms take new players again within the few seconds in which the server lets a
/// connection finish its handshake, and at once when the flood goes; the backend says once what gave way.
TEST(ServerFlood, TheServerServesAgainSoonAfterSilentConnectionsPastItsOpenFiles) {
    for (const int limit : {256, 1024}) {
        SCOPED_TRACE(limit);
        const Folder data;
        std::filesystem::create_directories(data.Path);
        const auto log = data.Path / "server.log";
        const ServerProcess server(data.Path / "server", {}, log, std::to_string(limit));
        BareClient ann(server.Url, server.Key);
        ann.SignIn("device-of-ann");
        {
            Flood flood(FloodAddresses(40), PortOf(server.Url));
            flood.Open(limit + 100);
            Flood rooms(FloodAddresses(40), PortOf(server.RoomsAddress));
            rooms.Open(100);
            EXPECT_TRUE(Eventually([&] { return flood.Refused() + rooms.Refused() > 0; }));
            EXPECT_LT(SecondsUntilSignedIn(server.Url, server.Key, "device-of-ann", 10), 5.0);
            // The rooms take players again once the silent connections' time to finish their handshake is up.
            bool joined = false;
            for (const auto until = Clock::now() + std::chrono::seconds(5); !joined && Clock::now() < until;) {
                FramedSocket member;
                joined = RawMember::Connect(member, server.RoomsAddress, server.Fingerprint);
                std::this_thread::sleep_for(std::chrono::milliseconds(joined ? 0 : 200));
            }
            EXPECT_TRUE(joined);
        }
        EXPECT_LT(SecondsUntilSignedIn(server.Url, server.Key, "device-of-ann", 10), 1.0);
        EXPECT_LE(Mentions(log, "The backend refuses new connections"), 2);
        // The flood comes all at once: the door, behind, refuses what its network opens past its share, and what it
        // takes past the open files makes the connection that has done least give way.
        EXPECT_GE(Mentions(log, "the connection that has done least gives way") +
                      Mentions(log, "refused at once the new connections of a network that opens more than its share"),
                  1);
    }
}

/// Out of open files, the rooms' port waits for some to close rather than spin on a connection it cannot take.
TEST(ServerFlood, TheRoomsBackOffWhileTheOpenFilesAreGone) {
    constexpr int Limit = 256;
    const Folder data;
    std::filesystem::create_directories(data.Path);
    const ServerProcess server(data.Path / "server", {}, data.Path / "server.log", std::to_string(Limit));
    Flood flood(FloodAddresses(40), PortOf(server.RoomsAddress));
    flood.Open(Limit + 100);
    const long before = server.CpuTicks();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double seconds = double(server.CpuTicks() - before) / double(sysconf(_SC_CLK_TCK));
    EXPECT_LT(seconds, 0.3) << "of two seconds while out of open files";
}

/// Connections to the rooms' port that close as soon as they open, from many addresses, hold no open files; the
/// backend beside them takes every new player, with most of its files free.
TEST(ServerFlood, AReopeningFloodOfTheRoomsPortLeavesTheBackendItsFreeOpenFiles) {
    const Folder data;
    std::filesystem::create_directories(data.Path);
    const ServerProcess server(data.Path / "server", {}, data.Path / "server.log", "256");
    std::atomic<bool> stop = false;
    std::atomic<int> reopened = 0;
    std::vector<std::jthread> flooders;
    for (const auto& from : FloodAddresses(4)) {
        flooders.emplace_back([&, from] {
            while (!stop) {
                const int descriptor = ConnectFrom(from, PortOf(server.RoomsAddress));
                if (descriptor >= 0) {
                    // Reset at once, as a stranger does, and no port is left waiting.
                    const linger reset{.l_onoff = 1, .l_linger = 0};
                    setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
                    close(descriptor);
                    ++reopened;
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int signedIn = 0;
    for (int player = 0; player < 28; ++player) {
        signedIn += SignInAfresh(server.Url, server.Key, fmt::format("device-of-player-{}", player)) == StatusCode::Ok;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop = true;
    flooders.clear();
    EXPECT_EQ(signedIn, 28) << "beside " << reopened << " connections reopened";
}

/// Strangers who keep open every connection they can, a new one for each that the server closes, take no more than
/// their share, with the common limit of open files: one address at both ports, or ten at the rooms' port, where they
/// would fill every waiting slot. Players from another address still sign in to the backend and join at the rooms,
/// every one, each in place of one of the strangers' connections there.
TEST(ServerFlood, StrangersWhoHoldAllTheyCanShutNoOtherOut) {
    struct Case {
        const char* Name;
        std::vector<std::string> From;
        bool AtTheBackend;
    };
    for (const auto& each : {Case{"one address at both ports", {"127.0.1.1"}, true},
                             Case{"ten addresses at the rooms", FloodAddresses(10), false}}) {
        SCOPED_TRACE(each.Name);
        const Folder data;
        std::filesystem::create_directories(data.Path);
        const ServerProcess server(data.Path / "server", {}, data.Path / "server.log", "256");
        BareClient ann(server.Url, server.Key);
        ann.SignIn("device-of-ann");
        // Two players start the parties, each no faster than a user may make rooms.
        BareClient bob(server.Url, server.Key);
        bob.SignIn("device-of-bob");
        Flood backend(each.From, PortOf(server.Url));
        Flood rooms(each.From, PortOf(server.RoomsAddress));
        if (each.AtTheBackend) {
            backend.HoldAllItCan();
        }
        rooms.HoldAllItCan();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int signedIn = 0;
        int joined = 0;
        for (int round = 0; round < 10; ++round) {
            signedIn += SignInAfresh(server.Url, server.Key, "device-of-ann") == StatusCode::Ok;
            RawMember member(server.RoomsAddress, server.Fingerprint, round % 2 == 0 ? ann : bob,
                             fmt::format("party-{}", round));
            joined += member.Refusal(Json::MakeObject({{"op", Json("ping")}})).IsNull();
            std::this_thread::sleep_for(std::chrono::milliseconds(each.AtTheBackend ? 300 : 0));
        }
        EXPECT_EQ(signedIn, 10);
        EXPECT_EQ(joined, 10);
        EXPECT_EQ(backend.Refused() > 0, each.AtTheBackend);
        EXPECT_GT(rooms.Refused(), 0);
        EXPECT_LE(rooms.Held(), Settings().RoomsWaitingPerAddress * std::ssize(each.From));
    }
}

/// The connection bounds of server.conf: past them a new connection is closed at once, and taken again once one goes.
TEST(ServerFlood, TheConnectionBoundsOfTheSettingsAreKept) {
    TestServer server;
    server.Stop();
    std::ofstream(server.DataFolder() / "server.conf", std::ios::app)
        << "max_connections=6\nmax_connections_per_address=2\nrooms_waiting_per_address=3\n";
    server.Start();
    const int port = PortOf(server.Url());
    struct Case {
        const char* Name;
        int Port;
        std::vector<std::string> From;
        int Taken;
    };
    const Case cases[] = {
        {"from one address", port, {"127.0.1.1"}, 2},
        {"in all", port, FloodAddresses(6), 6},
        {"waiting at the rooms from one address", PortOf(server.RoomsAddress()), {"127.0.1.1"}, 3},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        // Until the server has seen the last case's connections close.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Flood flood(each.From, each.Port);
        flood.Open(each.Taken * 2);
        EXPECT_EQ(flood.Held(), each.Taken);
        EXPECT_EQ(flood.Refused(), each.Taken);
    }
    // Those closed as each case ended make room again; and the calls know their caller's address, which the limits
    // of sign-in tries go by.
    EXPECT_LT(SecondsUntilSignedIn(server.Url(), server.Key(), "device-of-ann", 5), 2.0);
    const auto echoed = BareClient(server.Url(), server.Key()).Call(Rpc::Echo);
    ASSERT_EQ(echoed.ips_size(), 1);
    EXPECT_THAT(echoed.ips(0), testing::StartsWith("ipv4:127.0.0.1:"));
}

/// Calls sent all at once, on one connection or on many of one network, wait behind no more than a few of each other's,
/// so a player beside them is answered as soon as ever. They wait their turn and are all answered, those past what one
/// network may have in hand at once too: a crowd behind one address is served more slowly, not refused.
TEST(ServerFlood, ManyCallsAtOnceFromOneConnectionOrNetworkHoldUpNobodyElse) {
    TestServer server;
    const OtherNetwork network(server.Url(), "127.0.2.1");
    BareClient ann(server.Url(), server.Key());
    ann.SignIn("device-of-ann");
    Wire::WriteStorageObjectsRequest request;
    auto& object = *request.add_objects();
    object.set_collection("PlayerData");
    object.set_key("k");
    object.set_value(std::string(512, 'x'));
    const auto save = request.SerializeAsString();
    struct Case {
        const char* Name;
        int Connections;
        int CallsEach;
    };
    for (const auto& each : {Case{"on one connection", 1, 1500}, Case{"on eight of one network", 8, 200}}) {
        SCOPED_TRACE(each.Name);
        std::vector<BareClient> flooders;
        for (int connection = 0; connection < each.Connections; ++connection) {
            flooders.emplace_back(network.Url(), server.Key());
            flooders.back().SignIn(fmt::format("device-of-flooder-{}", connection));
        }
        std::mutex mutex;
        std::vector<BareClient::Answer> answers;
        std::atomic<int> floodsDone = 0;
        std::vector<std::jthread> floods;
        for (const auto& flooder : flooders) {
            floods.emplace_back([&] {
                auto some = flooder.Burst(Rpc::WriteStorageObjects.Path, save, each.CallsEach);
                const std::lock_guard lock(mutex);
                answers.insert(answers.end(), some.begin(), some.end());
                ++floodsDone;
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::pair<Clock::time_point, Clock::time_point>> honest;
        while (floodsDone < each.Connections) {
            const auto start = Clock::now();
            EXPECT_EQ(ann.Try(Rpc::GetAccount), StatusCode::Ok);
            honest.emplace_back(start, Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        floods.clear();
        // How many of the flood's saves were done while one call of the player waited.
        size_t most = 0;
        double slowest = 0;
        for (const auto& [start, end] : honest) {
            most = std::max<size_t>(most, std::ranges::count_if(answers, [&](const BareClient::Answer& answer) {
                                        return answer.Code == StatusCode::Ok && answer.At >= start && answer.At <= end;
                                    }));
            slowest = std::max(slowest, Seconds(end - start).count());
        }
        const auto busy = std::ranges::count_if(answers, [](const BareClient::Answer& answer) {
            return answer.Code == StatusCode::Unavailable && answer.Reason == "busy";
        });
        const auto ok = std::ranges::count(answers, StatusCode::Ok, &BareClient::Answer::Code);
        ASSERT_EQ(std::ssize(answers), each.Connections * each.CallsEach);
        EXPECT_EQ(ok + busy, std::ssize(answers));
        // Behind at most what one address may have in hand; a loaded machine lets a few more finish meanwhile. All of
        // them, some 1,100 to 1,600, when calls waited in the order they came.
        EXPECT_LE(most, 400u) << "the player's slowest call took " << slowest << " s";
        EXPECT_EQ(busy, 0);
        fmt::print("{}: {} saves and {} busy; the player's slowest call took {:.3f} s, behind {} saves\n", each.Name,
                   ok, busy, slowest, most);
    }
}

/// The memory of idle TLS connections to the backend goes back to the system once they close.
TEST(ServerFlood, IdleConnectionsGiveTheirMemoryBackOnceTheyClose) {
    constexpr int Count = 500;
    const Folder data;
    std::filesystem::create_directories(data.Path);
    const ServerProcess server(data.Path / "server", {}, data.Path / "server.log");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long before = server.ResidentKib();
    long held = 0;
    {
        std::vector<std::unique_ptr<BareClient>> idle;
        for (int index = 0; index < Count; ++index) {
            idle.push_back(std::make_unique<BareClient>(server.Url, server.Key));
            ASSERT_EQ(idle.back()->Try(Rpc::Echo), StatusCode::Ok);
        }
        held = server.ResidentKib();
    }
    EXPECT_GT(held - before, 0);
    fmt::print("{} idle connections took {} KiB\n", Count, held - before);
    if (UnderSanitizers) {
        GTEST_SKIP() << "the sanitizers' allocators keep what is freed for a while, to catch its later use";
    }
    // Kept for good, the connections' memory would stay whole. What a loaded machine leaves (threads that the
    // server made while the connections came, pages of its allocator's arenas) is far less than half of it.
    const long bound = std::min<long>(16 * 1024, (held - before) / 2);
    long after = held;
    for (int second = 0; second < 10 && after - before > bound; ++second) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        after = server.ResidentKib();
    }
    EXPECT_LT(after - before, bound) << "KiB kept of the " << held - before << " that " << Count
                                     << " idle connections took";
}

} // namespace
} // namespace Corvel::Server
