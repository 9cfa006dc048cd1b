#include "engine/runtime/Time.h"
#include "online/lockstep/session/SessionCallbacks.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/support/SampleMatch.h"
#include "server/BackendServer.h"
#include "server/RawMember.h"
#include "server/ServerProcess.h"
#include "server/ServerTest.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/rooms/RoomHub.h"
#include "server/support/BareClient.h"
#include "server/support/TestPostgres.h"
#include "support/EngineTest.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/player.pb.h"
#include "wire/profile.pb.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace Corvel {
namespace {

/// A server that runs elsewhere, as `corvel-server --attached` names it in CORVEL_REMOTE_SERVER: its address, its key,
/// its rooms' address and its fingerprint. The check between two hosts sets it; without it these tests have nothing
/// to do.
struct RemoteServer {
    std::string Url;
    std::string Key;
    std::string Rooms;
    std::string Fingerprint;

    static std::optional<RemoteServer> FromEnvironment() {
        const char* named = std::getenv("CORVEL_REMOTE_SERVER");
        if (!named) {
            return std::nullopt;
        }
        RemoteServer server;
        std::istringstream(named) >> server.Url >> server.Key >> server.Rooms >> server.Fingerprint;
        return server;
    }
};

/// One member of the party, with a session of its own and the game's own room client.
struct Member {
    Member(const RemoteServer& server, const std::string& name) : Session(server.Url, server.Key) {
        Session.SignIn(fmt::format("{}-{}", name, std::random_device()()));
    }

    RoomRequest Request(const RemoteServer& server, const std::string& room) const {
        RoomRequest request;
        request.Settings.NameServer = server.Rooms;
        request.Settings.Fingerprint = server.Fingerprint;
        request.Settings.FixedRegion = "us";
        request.RoomName = room;
        request.Auth = {.UserId = Session.UserId, .Parameters = {{"userId", Session.UserId}, {"token", Session.Token}}};
        request.PluginName = "CorvelLockstep";
        return request;
    }

    Server::BareClient Session;
    Ref<RoomClient> Client = MakeRef<RoomClient>();
};

/// Two server processes on one PostgreSQL database, each with a data folder and a certificate of its own and the one
/// server.conf of the community.
struct Community {
    explicit Community(const std::string& database)
        : Folder(std::filesystem::temp_directory_path() / ("corvel-community-" + Server::Crypto::RandomUuid())),
          First((Server::CreatePrivateFolder(Folder), Folder / "first"), database),
          Second((Server::CreatePrivateFolder(Folder / "second"),
                  std::filesystem::copy_file(Folder / "first" / "server.conf", Folder / "second" / "server.conf"),
                  Folder / "second"),
                 database) {}

    ~Community() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }

    static RemoteServer Of(const Server::ServerProcess& process) {
        return {process.Url, process.Key, process.RoomsAddress, process.Fingerprint};
    }

    std::filesystem::path Folder;
    Server::ServerProcess First;
    Server::ServerProcess Second;
};

class Parties : public EngineTest {
protected:
    /// Two members share a room, which the first makes on its server and the second joins through its own, where only
    /// the room's host starts the match; they play it to its end with the same frames.
    void PlayAWholeMatch(const RemoteServer& annServer, const RemoteServer& bobServer) {
        Member ann(annServer, "ann");
        Member bob(bobServer, "bob");
        if (const char* secrets = std::getenv("CORVEL_REMOTE_SECRETS")) {
            // For the capture of the link, which must show none of them.
            std::ofstream(secrets) << ann.Session.Token << '\n' << bob.Session.Token << '\n' << annServer.Key << '\n';
        }
        const std::string room = fmt::format("remote-party-{}", std::random_device()());
        Await(ann.Client->ConnectToRoomAsync(ann.Request(annServer, room)));
        auto joinOnly = bob.Request(bobServer, room);
        joinOnly.JoinOnly = true;
        Await(bob.Client->ConnectToRoomAsync(joinOnly));
        const auto service = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ann.Client->Service();
            bob.Client->Service();
        };
        ASSERT_TRUE(RunUntil([&] { return service(), ann.Client->CurrentRoom()->Players.size() == 2; }, 20.f));

        bob.Client->SetRoomProperties({{"start", true}});
        EXPECT_TRUE(RunUntil([&] { return service(), WasLogged("refused a request (-3)"); }, 20.f));
        EXPECT_FALSE(ann.Client->CurrentRoom()->Properties.contains("start"));
        ann.Client->SetRoomProperties({{"start", true}});
        ASSERT_TRUE(RunUntil([&] { return service(), bob.Client->CurrentRoom()->Properties.contains("start"); }, 20.f));

        Simulation::SampleMatch sample({.Humans = 2, .Bots = 2, .Seconds = 20, .ArenaSize = 20});
        struct Player {
            std::unique_ptr<Lockstep::SessionRunner> Runner;
            std::vector<Lockstep::EventSubscription> Subscriptions;
            std::optional<std::uint64_t> FinalChecksum;
            bool Desynced = false;
        };
        std::vector<Player> players(2);
        for (std::size_t index = 0; index < players.size(); ++index) {
            auto arguments = sample.Arguments();
            arguments.Link = std::make_shared<RoomRelayTransport>(index == 0 ? ann.Client : bob.Client);
            auto& player = players[index];
            player.Runner = std::make_unique<Lockstep::SessionRunner>(std::move(arguments));
            player.Runner->AddPlayer(sample.Humans[index].Encode());
            auto& events = player.Runner->Events();
            player.Subscriptions.push_back(events.Subscribe<Simulation::EventOnMatchFinished>([&player](const auto&) {
                player.FinalChecksum = Lockstep::Game::Checksum(*player.Runner->Verified());
            }));
            player.Subscriptions.push_back(
                events.Subscribe<Lockstep::CallbackChecksumError>([&player](const auto&) { player.Desynced = true; }));
        }
        auto last = std::chrono::steady_clock::now();
        const auto deadline = last + std::chrono::seconds(90);
        const auto finished = [&] { return players[0].FinalChecksum && players[1].FinalChecksum; };
        while (!finished() && std::chrono::steady_clock::now() < deadline) {
            service();
            const auto now = std::chrono::steady_clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
            last = now;
            for (auto& player : players) {
                player.Runner->Update(elapsed);
            }
        }
        ASSERT_TRUE(finished()) << "the match did not end within its time";
        EXPECT_EQ(players[0].FinalChecksum, players[1].FinalChecksum);
        EXPECT_FALSE(players[0].Desynced || players[1].Desynced);
        for (auto& player : players) {
            player.Runner->Shutdown();
        }
    }
};

using RemoteServers = Parties;
using TwoServers = Parties;

/// On the server that CORVEL_REMOTE_SERVER names, which runs elsewhere.
TEST_F(RemoteServers, TwoMembersPlayAWholeMatchAndOnlyTheHostStartsIt) {
    const auto server = RemoteServer::FromEnvironment();
    if (!server) {
        GTEST_SKIP() << "CORVEL_REMOTE_SERVER names no server";
    }
    PlayAWholeMatch(*server, *server);
}

/// Two server processes on one PostgreSQL database serve one community: the room lives on the first, and the second
/// sends its player there, who trusts the first's certificate by the pin that the second gave.
TEST_F(TwoServers, APartyOfPlayersOnEachPlaysInTheRoomThatOneHolds) {
    std::string whyNot;
    auto* cluster = Server::TestPostgres::Shared(whyNot);
    if (!cluster) {
        GTEST_SKIP() << "No PostgreSQL for the tests: " << whyNot;
    }
    const Community community(cluster->NewDatabase());
    EXPECT_NE(community.First.Fingerprint, community.Second.Fingerprint);
    PlayAWholeMatch(Community::Of(community.First), Community::Of(community.Second));
}

/// A player on either server is known to both, and sees the same friends, presence and boards.
TEST_F(TwoServers, ShareTheCommunitysPlayersFriendsPresenceAndBoards) {
    std::string whyNot;
    auto* cluster = Server::TestPostgres::Shared(whyNot);
    if (!cluster) {
        GTEST_SKIP() << "No PostgreSQL for the tests: " << whyNot;
    }
    {
        const auto database = cluster->NewDatabase();
        const Community community(database);
        const auto& first = community.First;
        const auto& second = community.Second;
        ASSERT_EQ(first.Key, second.Key);
        EXPECT_NE(first.Url, second.Url);

        Server::BareClient ann(first.Url, first.Key);
        ann.SignIn("device-of-ann");
        Server::BareClient bob(second.Url, second.Key);
        bob.SignIn("device-of-bob");
        ann.Call(Rpc::SendFriendRequest, Server::Text("user_id:'{}'", bob.UserId));
        bob.Call(Rpc::AcceptFriendRequest, Server::Text("user_id:'{}'", ann.UserId));
        const auto ping = [](const Server::BareClient& client, std::string_view installation) {
            const Server::Text request(
                "status:PresenceInLobby installation_id_mutex:'{}' metadata<key:'room' value:'r'>", installation);
            return client.Call(Rpc::PresencePing, request).installation_mutex_status();
        };
        EXPECT_EQ(ping(bob, "desk"), Wire::InstallationMutexStatusOk);
        const auto friends = ann.Call(Rpc::GetFriends).data().friends();
        ASSERT_EQ(friends.size(), 1);
        EXPECT_EQ(friends[0].player().user_id(), bob.UserId);
        EXPECT_TRUE(friends[0].player().online());
        EXPECT_EQ(friends[0].player().presence().metadata().at("room"), "r");
        // One account plays on one device at a time, whichever server each reaches.
        Server::BareClient bobOnTheFirst(first.Url, first.Key);
        bobOnTheFirst.Authorization = bob.Authorization;
        EXPECT_EQ(ping(bobOnTheFirst, "phone"), Wire::InstallationMutexStatusConflict);

        ann.Call(Rpc::CorvelLeaderboardSync, Server::Text("instance_id:'party-1' score:70"));
        const auto board = bob.Call(Rpc::CorvelLeaderboardSync,
                                    Server::Text("instance_id:'party-1' score:30 friends_num_scores<max_top_scores:5>"))
                               .instance_data()
                               .leaderboards();
        ASSERT_EQ(board.friends().top_players().size(), 2);
        EXPECT_EQ(board.friends().top_players(0).user_id(), ann.UserId);
        EXPECT_EQ(board.friends().player().position_in_ranking(), 2);

        // A third with secrets of its own would find none of the community's players: it does not start.
        EXPECT_THAT([&] { Server::BackendServer({.DataFolder = community.Folder / "third", .Database = database}); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Copy server.conf")));

        // A session that one signed in to is good on the other, and sees the same account.
        Server::BareClient moved(second.Url, second.Key);
        moved.Authorization = ann.Authorization;
        EXPECT_EQ(moved.Call(Rpc::GetAccount).user().id(), ann.UserId);
    }
}

/// Members that work the rooms against the rules, beside whatever else plays on the remote server for
/// CORVEL_HOSTILE_SECONDS: one that stops reading while another fills its room, one that floods the relay without
/// reading, and connections that send what no game sends. A member of another room meanwhile pings the service, which
/// must keep answering it at once; the soak with real games runs this beside their parties.
TEST_F(RemoteServers, HostileMembersHoldUpNobodyElse) {
    const auto server = RemoteServer::FromEnvironment();
    if (!server) {
        GTEST_SKIP() << "CORVEL_REMOTE_SERVER names no server";
    }
    const char* named = std::getenv("CORVEL_HOSTILE_SECONDS");
    const auto seconds = std::chrono::seconds(named ? std::atoi(named) : 20);
    const auto until = std::chrono::steady_clock::now() + seconds;
    // A server opens only so many accounts for one network in a while: a soak that runs this again and again names
    // the same members each time.
    const char* kept = std::getenv("CORVEL_HOSTILE_ACCOUNTS");
    const std::string accounts = kept ? kept : std::to_string(std::random_device()());
    const auto account = [&](const std::string& name) {
        auto client = std::make_unique<Server::BareClient>(server->Url, server->Key);
        client->SignIn(fmt::format("hostile-{}-{}", name, accounts));
        return client;
    };
    const auto sam = account("sam");
    const auto wes = account("wes");
    const auto fay = account("fay");
    const auto eve = account("eve");
    const auto member = [&](const Server::BareClient& who, const std::string& room) {
        return std::make_unique<RawMember>(server->Rooms, server->Fingerprint, who, room, /*mayBeRefused=*/true);
    };
    // A stranger's rooms are bounded: each round that is refused its room waits a moment and tries again.
    std::atomic<int> refusedRooms = 0;
    const auto refused = [&] {
        ++refusedRooms;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    std::atomic<int> rounds[4] = {0, 0, 0, 0};
    std::vector<std::jthread> hostile;

    // The stalled member reads nothing while its room's writer sends it megabytes; once dropped it comes back.
    hostile.emplace_back([&] {
        const Json change = Json::MakeObject(
            {{"op", Json("set_player")}, {"props", Json::MakeObject({{"k", Json(std::string(60'000, 'x'))}})}});
        while (std::chrono::steady_clock::now() < until) {
            const std::string room = fmt::format("hostile-stalled-{}", std::random_device()());
            const auto stalled = member(*sam, room);
            if (!stalled->Joined()) {
                refused();
                continue;
            }
            const auto writer = member(*wes, room);
            // Its burst as fast as it is answered, then within the pace at which a member's changes are sent on, past
            // which the writer would go first.
            const auto size = static_cast<double>(change.Dump().size());
            const int burst = static_cast<int>(Server::RoomHub::MostSentOnAtOnce / size) - 2;
            const auto paced = std::chrono::duration<double>(1.2 * size / Server::RoomHub::SentOnPerSecond);
            for (int sent = 0; sent < 400 && std::chrono::steady_clock::now() < until; ++sent) {
                if (!writer->Refusal(change).IsNull()) {
                    break;
                }
                std::this_thread::sleep_for(sent < burst ? std::chrono::duration<double>(0.035) : paced);
            }
            ++rounds[0];
        }
    });
    // The flooder sends packets to the relay faster and larger than a game does, and reads none of the answers.
    hostile.emplace_back([&] {
        const std::string packet =
            Json::MakeObject({{"op", Json("relay")}, {"data", Json(std::string(100'000, 'A'))}}).Dump();
        while (std::chrono::steady_clock::now() < until) {
            const auto flooder = member(*fay, fmt::format("hostile-flood-{}", std::random_device()()));
            if (!flooder->Joined()) {
                refused();
                continue;
            }
            for (int sent = 0; sent < 2'000 && flooder->Offer(packet); ++sent) {
            }
            ++rounds[1];
        }
    });
    // Connections that speak no protocol, break its rules or never sign in.
    hostile.emplace_back([&] {
        const auto address = FramedSocket::SplitAddress(server->Rooms).value();
        while (std::chrono::steady_clock::now() < until) {
            {
                FramedSocket socket;
                if (RawMember::Connect(socket, server->Rooms, server->Fingerprint)) {
                    socket.Send("not a message");
                    socket.Send("{\"op\":");
                    socket.Send(R"({"op":"auth","userId":"nobody","params":{"token":"forged"}})");
                    socket.Send(R"({"op":"join","room":"hostile-forged","create":true})");
                    socket.Send(std::string(64 * 1024, '['));
                }
            }
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(address.second);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const int raw = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (connect(raw, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0) {
                // No TLS at all: a length that announces a gigabyte, then noise.
                const std::string noise = "\xff\xff\xff\xf0 GET / HTTP/1.1\r\n\r\n";
                [[maybe_unused]] const auto written = write(raw, noise.data(), noise.size());
            }
            close(raw);
            ++rounds[2];
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    // The room maker, whose first room came with its connection, makes room after room on it as fast as it is answered,
    // each kept for ten minutes after it leaves and filled with all the properties that a room may hold.
    const auto max = account("max");
    std::atomic<int> madeRooms = 0;
    hostile.emplace_back([&] {
        const Json fill = Json::MakeObject(
            {{"op", Json("set_room")}, {"props", Json::MakeObject({{"k", Json(std::string(60'000, 'x'))}})}});
        const auto maker = member(*max, fmt::format("hostile-rooms-{}", std::random_device()()));
        while (std::chrono::steady_clock::now() < until) {
            maker->Send(Json::MakeObject({{"op", Json("join")},
                                          {"room", Json(fmt::format("hostile-rooms-{}", std::random_device()()))},
                                          {"create", Json(true)},
                                          {"emptyTtl", Json(600)}}));
            const Json answer = maker->Until({"joined", "error"});
            if (answer.IsNull()) {
                break;
            }
            if (answer["op"].AsString() == "joined") {
                ++madeRooms;
                maker->Refusal(fill);
            } else {
                ++rounds[3];
            }
        }
    });

    const auto observer = std::make_unique<RawMember>(server->Rooms, server->Fingerprint, *eve,
                                                      fmt::format("hostile-observer-{}", std::random_device()()));
    std::vector<double> pings;
    while (std::chrono::steady_clock::now() < until) {
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(observer->Ping());
        pings.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    hostile.clear();
    std::ranges::sort(pings);
    const double p99 = pings[pings.size() * 99 / 100];
    fmt::print("hostile: {} stalled rooms, {} floods, {} bad connections, {} rooms made and {} refused to one maker, "
               "{} other rounds refused their rooms; {} pings beside them, p99 {:.1f} ms, slowest {:.1f} ms\n",
               rounds[0].load(), rounds[1].load(), rounds[2].load(), madeRooms.load(), rounds[3].load(),
               refusedRooms.load(), pings.size(), p99, pings.back());
    EXPECT_GT(rounds[0], 0);
    EXPECT_GT(rounds[1], 0);
    // A maker's rooms come in a burst and then at the pace of the bound, however fast it asks.
    EXPECT_GT(rounds[3], 0);
    EXPECT_LE(madeRooms, Server::RoomHub::MostRoomsOfUser + seconds / Server::RoomHub::CreationInterval);
    EXPECT_LT(p99, 100.0);
    EXPECT_LT(pings.back(), 500.0);
}

} // namespace
} // namespace Corvel
