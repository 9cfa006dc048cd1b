#include "engine/runtime/Time.h"
#include "online/lockstep/session/SessionCallbacks.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/support/SampleMatch.h"
#include "server/BackendServer.h"
#include "server/ServerProcess.h"
#include "server/ServerTest.h"
#include "server/core/Crypto.h"
#include "server/core/Files.h"
#include "server/support/BareClient.h"
#include "server/support/TestPostgres.h"
#include "support/EngineTest.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/leaderboards.pb.h"
#include "wire/player.pb.h"
#include "wire/profile.pb.h"

#include <fmt/format.h>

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

} // namespace
} // namespace Corvel
