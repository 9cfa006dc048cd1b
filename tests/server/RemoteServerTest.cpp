#include "engine/runtime/Time.h"
#include "online/lockstep/session/SessionCallbacks.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/support/SampleMatch.h"
#include "server/support/BareClient.h"
#include "support/EngineTest.h"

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

using RemoteServers = EngineTest;

/// Two members share a room on the remote server, where only its host starts the match, and play it to its end with
/// the same frames.
TEST_F(RemoteServers, TwoMembersPlayAWholeMatchAndOnlyTheHostStartsIt) {
    const auto server = RemoteServer::FromEnvironment();
    if (!server) {
        GTEST_SKIP() << "CORVEL_REMOTE_SERVER names no server";
    }
    Member ann(*server, "ann");
    Member bob(*server, "bob");
    if (const char* secrets = std::getenv("CORVEL_REMOTE_SECRETS")) {
        // For the capture of the link, which must show none of them.
        std::ofstream(secrets) << ann.Session.Token << '\n' << bob.Session.Token << '\n' << server->Key << '\n';
    }
    const std::string room = fmt::format("remote-party-{}", std::random_device()());
    Await(ann.Client->ConnectToRoomAsync(ann.Request(*server, room)));
    auto joinOnly = bob.Request(*server, room);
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
        player.Subscriptions.push_back(events.Subscribe<Simulation::EventOnMatchFinished>(
            [&player](const auto&) { player.FinalChecksum = Lockstep::Game::Checksum(*player.Runner->Verified()); }));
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

} // namespace
} // namespace Corvel
