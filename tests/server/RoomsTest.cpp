#include "engine/data/Json.h"
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"
#include "engine/runtime/Time.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/rooms/RoomWire.h"
#include "online/simulation/support/SampleMatch.h"
#include "server/RawMember.h"
#include "server/core/Standing.h"
#include "server/rooms/RoomHub.h"
#include "server/rooms/RoomListener.h"
#include "server/rooms/RoomRelay.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/TestServer.h"
#include "support/EngineTest.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <future>
#include <map>
#include <set>
#include <thread>

namespace Corvel {
namespace {

using testing::ElementsAre;

/// Players on the real room service of an in-process server, each with a backend session of its own.
class Rooms : public EngineTest {
protected:
    explicit Rooms(Server::TestServer::RoomsClock roomsClock = {}) : _server(std::move(roomsClock)) {}

    struct Member {
        std::optional<Server::BareClient> Session;
        const Server::BareClient& Account() const { return *Session; }
        Ref<RoomClient> Client = MakeRef<RoomClient>();
    };

    Member& Player(const std::string& name) {
        auto& member = _members[name];
        if (!member.Session) {
            member.Session.emplace(_server.Url(), _server.Key());
            member.Session->SignIn("device-of-" + name);
        }
        return member;
    }

    RoomRequest Request(const Member& member, const std::string& room) const {
        RoomRequest request;
        request.Settings.NameServer = _server.RoomsAddress();
        request.Settings.Fingerprint = _server.Fingerprint();
        request.Settings.FixedRegion = "us";
        request.RoomName = room;
        request.Auth = {.UserId = member.Account().UserId,
                        .Parameters = {{"userId", member.Account().UserId}, {"token", member.Account().Token}}};
        request.PluginName = "CorvelLockstep";
        return request;
    }

    /// Throws as the join does.
    Member& Join(const std::string& name, const std::string& room, bool canCreate = true) {
        auto& member = Player(name);
        auto request = Request(member, room);
        request.JoinOnly = !canCreate;
        Await(member.Client->ConnectToRoomAsync(std::move(request)));
        return member;
    }

    /// Services every client until the condition holds. Messages between other clients travel in real time, which a
    /// frame of the virtual clock lets pass.
    bool Settle(const std::function<bool()>& condition) {
        return RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                for (auto& [name, member] : _members) {
                    member.Client->Service();
                }
                return condition();
            },
            10.f);
    }

    using Runners = std::vector<std::unique_ptr<Lockstep::SessionRunner>>;

    /// A runner of the sample's match on each client's room, each for the next human of the sample, and each with a
    /// seed of its own: the relay keeps the first configuration it hears.
    static Runners StartMatch(Simulation::SampleMatch& sample, const std::vector<Ref<RoomClient>>& clients) {
        Runners runners;
        for (const auto& client : clients) {
            ++sample.Config.Seed;
            auto arguments = sample.Arguments();
            arguments.Link = std::make_shared<RoomRelayTransport>(client);
            auto& runner = runners.emplace_back(std::make_unique<Lockstep::SessionRunner>(std::move(arguments)));
            runner->AddPlayer(sample.Humans[runners.size() - 1].Encode());
        }
        return runners;
    }

    static int VerifiedTick(const Lockstep::SessionRunner& runner) {
        return runner.Verified() ? runner.Verified()->Number() : 0;
    }

    /// Plays in real time until every runner has that many verified ticks, or the time runs out; answers the seconds
    /// it took.
    static double Play(const std::vector<Ref<RoomClient>>& clients, Runners& runners, int ticks, double limit) {
        const auto begun = std::chrono::steady_clock::now();
        auto last = begun;
        while (std::chrono::steady_clock::now() < begun + std::chrono::duration<double>(limit) &&
               std::ranges::any_of(runners, [&](const auto& runner) { return VerifiedTick(*runner) < ticks; })) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto now = std::chrono::steady_clock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
            last = now;
            for (const auto& client : clients) {
                client->Service();
            }
            for (auto& runner : runners) {
                runner->Update(elapsed);
            }
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    }

    static int32_t Failure(const Task<>& task) {
        try {
            task.Result();
        } catch (const RoomOperationException& failure) {
            return failure.Code();
        }
        return 0;
    }

    Server::TestServer _server;
    std::map<std::string, Member> _members;
};

TEST_F(Rooms, MembersShareRoomAndPlayerPropertiesAndTheWriterHearsItsOwnChange) {
    auto& ann = Join("ann", "party-1");
    auto& bob = Join("bob", "party-1", false);
    std::vector<std::string> annHeard;
    ann.Client->RoomPropertiesUpdated.Subscribe([&](const RoomProperties& changed) {
        for (const auto& [key, value] : changed) {
            annHeard.push_back(key);
        }
    });
    ASSERT_TRUE(Settle([&] { return ann.Client->CurrentRoom()->Players.size() == 2; }));

    ann.Client->SetRoomProperties({{"game_mode", std::uint8_t{1}},
                                   {"arena_size", std::int64_t{30} << 16},
                                   {"player_ms", 10.5f},
                                   {"NextRoom", std::string("next")}});
    bob.Client->SetLocalPlayerProperties({{"ready", true}, {"tb_team", std::int32_t{1}}});
    bob.Client->SetNickname("Bob");
    ASSERT_TRUE(Settle([&] {
        const auto* bobSeen = ann.Client->FindPlayer(bob.Client->LocalPlayer()->ActorNumber);
        return bob.Client->CurrentRoom()->Properties.size() == 4 && bobSeen && bobSeen->Nickname == "Bob" &&
               bobSeen->Properties.size() == 2;
    }));

    const auto& shared = bob.Client->CurrentRoom()->Properties;
    EXPECT_EQ(RoomValues::Get<std::uint8_t>(shared, "game_mode"), std::uint8_t{1});
    EXPECT_EQ(RoomValues::Get<std::int64_t>(shared, "arena_size"), std::int64_t{30} << 16);
    EXPECT_EQ(RoomValues::Get<float>(shared, "player_ms"), 10.5f);
    // Typed as written: a byte is no int, an int64 no int32.
    EXPECT_FALSE(RoomValues::Get<std::int32_t>(shared, "game_mode"));
    EXPECT_FALSE(RoomValues::Get<std::int32_t>(shared, "arena_size"));
    EXPECT_THAT(annHeard, ElementsAre("NextRoom", "arena_size", "game_mode", "player_ms"));
    EXPECT_TRUE(
        RoomValues::IsTrue(ann.Client->FindPlayer(bob.Client->LocalPlayer()->ActorNumber)->Properties, "ready"));
}

TEST_F(Rooms, TheFirstPlayerIsMasterAndTheNextActiveOneTakesOverWhenItLeaves) {
    auto& ann = Join("ann", "party-2");
    auto& bob = Join("bob", "party-2", false);
    auto& cid = Join("cid", "party-2", false);
    ASSERT_TRUE(Settle([&] { return cid.Client->CurrentRoom()->Players.size() == 3; }));
    const int annActor = ann.Client->LocalPlayer()->ActorNumber;
    EXPECT_EQ(cid.Client->CurrentRoom()->MasterClientActorNumber, annActor);
    std::vector<std::string> switched;
    cid.Client->MasterClientSwitched.Subscribe([&](const RoomPlayer& master) { switched.push_back(master.UserId); });

    ann.Client->LeaveRoom(false);
    ann.Client->Disconnect();

    ASSERT_TRUE(Settle([&] { return !switched.empty(); }));
    EXPECT_THAT(switched, ElementsAre(bob.Account().UserId));
    EXPECT_EQ(cid.Client->CurrentRoom()->Players.size(), 2u);
}

TEST_F(Rooms, ADroppedPlayerKeepsItsSeatAndTakesItBackWithARejoin) {
    auto& ann = Join("ann", "party-3");
    auto& bob = Join("bob", "party-3", false);
    const int bobActor = bob.Client->LocalPlayer()->ActorNumber;
    std::vector<bool> left;
    ann.Client->PlayerLeftRoom.Subscribe([&](const RoomPlayer& player) { left.push_back(player.IsInactive); });
    bob.Client->Disconnect();
    ASSERT_TRUE(Settle([&] { return !left.empty(); }));
    EXPECT_THAT(left, ElementsAre(true));
    EXPECT_TRUE(ann.Client->FindPlayer(bobActor)->IsInactive);

    // A cold join finds the inactive seat; a rejoin takes it back under the same number.
    auto again = MakeRef<RoomClient>();
    auto request = Request(bob, "party-3");
    const auto cold = again->ConnectToRoomAsync(request);
    RunUntil([&] { return cold.IsCompleted(); });
    EXPECT_EQ(Failure(cold), 32749);
    Await(again->ReconnectToRoomAsync(request));
    EXPECT_EQ(again->LocalPlayer()->ActorNumber, bobActor);
    ASSERT_TRUE(Settle([&] { return !ann.Client->FindPlayer(bobActor)->IsInactive; }));
}

TEST_F(Rooms, APlayerWhoTakesBackItsSeatWhileTheHostIsAwayHearsItIsTheHostAfterItsAnswer) {
    auto& ann = Join("ann", "party-away");
    auto& bob = Join("bob", "party-away", false);
    const int bobActor = bob.Client->LocalPlayer()->ActorNumber;
    bob.Client->Disconnect();
    // Ann hears of bob's coming in her own time, which a loaded machine may put after bob's going.
    ASSERT_TRUE(Settle([&] {
        const RoomPlayer* seen = ann.Client->FindPlayer(bobActor);
        return seen && seen->IsInactive;
    }));
    ann.Client->Disconnect();

    auto again = MakeRef<RoomClient>();
    std::vector<int> hosts;
    again->MasterClientSwitched.Subscribe([&](const RoomPlayer& player) { hosts.push_back(player.ActorNumber); });
    Await(again->ReconnectToRoomAsync(Request(bob, "party-away")));
    EXPECT_EQ(again->LocalPlayer()->ActorNumber, bobActor);
    // The news that it is the host comes after the answer, in real time, which a loaded machine may stretch.
    ASSERT_TRUE(Settle([&] {
        again->Service();
        return !hosts.empty();
    }));
    EXPECT_THAT(hosts, ElementsAre(bobActor));
}

/// The service with its rooms on the virtual clock of this process's game, as a game's journeys run it.
class RoomsOnTheGamesClock : public Rooms {
protected:
    RoomsOnTheGamesClock() : Rooms(Server::TestServer::EngineTime) {}
};

TEST_F(RoomsOnTheGamesClock, ADroppedSeatLastsItsTimeToLiveByTheServicesClockNotTheMachines) {
    auto& ann = Join("ann", "party-ttl");
    auto& bob = Join("bob", "party-ttl", false);
    std::vector<bool> left;
    ann.Client->PlayerLeftRoom.Subscribe([&](const RoomPlayer& player) { left.push_back(player.IsInactive); });
    bob.Client->Disconnect();
    ASSERT_TRUE(Settle([&] { return !left.empty(); }));

    // Short of the two minutes, however long the sweeps have had in real time.
    Clock::Advance(100.0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(Settle([&] { return left.size() > 1; }));
    Clock::Advance(15.0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(Settle([&] { return left.size() > 1; }));
    EXPECT_THAT(left, ElementsAre(true, false)) << "kept, then given up";
}

TEST_F(Rooms, ASilentConnectionKeepsAnActiveSeatUntilTheServiceTimesItOut) {
    auto& ann = Join("ann", "party-5");
    auto& bob = Join("bob", "party-5", false);
    const int bobActor = bob.Client->LocalPlayer()->ActorNumber;
    std::vector<bool> left;
    ann.Client->PlayerLeftRoom.Subscribe([&](const RoomPlayer& player) { left.push_back(player.IsInactive); });
    std::vector<DisconnectCause> ended;
    bob.Client->Disconnected.Subscribe([&](DisconnectCause cause) { ended.push_back(cause); });

    bob.Client->SimulateConnectionLoss();
    // The silence is only noticed after the service's timeout, in real time.
    const auto started = std::chrono::steady_clock::now();
    const auto settleFor = [&](std::chrono::seconds limit, const std::function<bool()>& condition) {
        while (!condition() && std::chrono::steady_clock::now() - started < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ann.Client->Service();
            bob.Client->Service();
        }
        return condition();
    };
    EXPECT_FALSE(settleFor(std::chrono::seconds(3), [&] { return !left.empty() || !ended.empty(); }));
    EXPECT_FALSE(ann.Client->FindPlayer(bobActor)->IsInactive) << "the seat stays active while the service waits";
    EXPECT_TRUE(bob.Client->IsConnected());

    ASSERT_TRUE(settleFor(std::chrono::seconds(20), [&] { return !left.empty() && !ended.empty(); }));
    EXPECT_THAT(left, ElementsAre(true)) << "timed out, the seat is kept as inactive";
    EXPECT_THAT(ended, ElementsAre(DisconnectCause::ClientTimeout));
    EXPECT_FALSE(bob.Client->IsSimulatingConnectionLoss());
}

TEST_F(Rooms, JoinsAreRefusedWithTheCodesThePartyClassifies) {
    Join("ann", "party-4");
    auto& bob = Player("bob");

    auto rejoin = bob.Client->ReconnectToRoomAsync(Request(bob, "party-4"));
    RunUntil([&] { return rejoin.IsCompleted(); });
    EXPECT_EQ(Failure(rejoin), 32748) << "no seat to take back";

    auto missing = Request(bob, "no-such-room");
    missing.JoinOnly = true;
    auto joinMissing = bob.Client->ConnectToRoomAsync(missing);
    RunUntil([&] { return joinMissing.IsCompleted(); });
    EXPECT_EQ(Failure(joinMissing), 32758);

    auto& cid = Player("cid");
    auto small = Request(cid, "party-full");
    small.MaxPlayers = 1;
    Await(cid.Client->ConnectToRoomAsync(small));
    auto joinFull = bob.Client->ConnectToRoomAsync(Request(bob, "party-full"));
    RunUntil([&] { return joinFull.IsCompleted(); });
    EXPECT_EQ(Failure(joinFull), 32765);

    auto forged = Request(bob, "party-4");
    forged.Auth.Parameters["token"] = _members["ann"].Account().Token;
    auto joinForged = bob.Client->ConnectToRoomAsync(forged);
    RunUntil([&] { return joinForged.IsCompleted(); });
    EXPECT_EQ(Failure(joinForged), 32755) << "another player's session";
}

TEST_F(Rooms, AClosedRoomStillTakesItsExpectedUsers) {
    auto& ann = Join("ann", "party-5");
    auto& bob = Player("bob");
    ann.Client->SetExpectedUsers({bob.Account().UserId});
    ann.Client->SetRoomOpen(false);
    ASSERT_TRUE(Settle([&] { return !ann.Client->CurrentRoom()->IsOpen; }));

    auto& stranger = Player("cid");
    auto refused = stranger.Client->ConnectToRoomAsync(Request(stranger, "party-5"));
    RunUntil([&] { return refused.IsCompleted(); });
    EXPECT_EQ(Failure(refused), 32764);
    Join("bob", "party-5", false);
    EXPECT_TRUE(bob.Client->InRoom());
}

TEST_F(Rooms, TwoMembersPlayOneMatchThroughTheRoomsRelay) {
    auto& ann = Join("ann", "party-match");
    auto& bob = Join("bob", "party-match", false);
    Simulation::SampleMatch sample({.Humans = 2, .Bots = 2, .Seconds = 30, .ArenaSize = 20});
    auto runners = StartMatch(sample, {ann.Client, bob.Client});
    Play({ann.Client, bob.Client}, runners, 120, 20);
    for (const auto& runner : runners) {
        EXPECT_EQ(runner->State(), Lockstep::SessionState::Running);
        EXPECT_GE(VerifiedTick(*runner), 120);
    }
    EXPECT_NE(runners[0]->LocalPlayer(), runners[1]->LocalPlayer());
}

/// A guest whose game dies mid-match (its connection drops, with no goodbye) comes back from a new game on the same
/// account and takes its seat again: the party's next match starts at once, as the match before did.
TEST_F(Rooms, AGuestWhoseGameDiedAndCameBackHoldsUpNoLaterStart) {
    auto& ann = Join("ann", "party-again");
    auto& bob = Join("bob", "party-again", false);
    auto& cid = Join("cid", "party-again", false);
    Simulation::SampleMatch sample({.Humans = 3, .Bots = 1, .Seconds = 60, .ArenaSize = 20});
    auto first = StartMatch(sample, {ann.Client, bob.Client, cid.Client});
    Play({ann.Client, bob.Client, cid.Client}, first, 60, 20);
    ASSERT_GE(VerifiedTick(*first[1]), 60);
    // Bob's game is killed: its connection ends without a goodbye to the match or the room.
    bob.Client->Disconnect();
    auto dead = std::move(first[1]);
    first.erase(first.begin() + 1);
    Play({ann.Client, cid.Client}, first, 240, 20);
    for (auto& runner : first) {
        runner->Shutdown();
    }
    Play({ann.Client, cid.Client}, first, std::numeric_limits<int>::max(), 0.5);

    // The new game signs in as bob and takes the seat back.
    auto again = MakeRef<RoomClient>();
    Await(again->ReconnectToRoomAsync(Request(bob, "party-again")));
    ASSERT_TRUE(Settle([&] { return !ann.Client->FindPlayer(again->LocalPlayer()->ActorNumber)->IsInactive; }));

    auto second = StartMatch(sample, {ann.Client, again, cid.Client});
    const double took = Play({ann.Client, again, cid.Client}, second, 1, 15);
    for (const auto& runner : second) {
        EXPECT_GE(VerifiedTick(*runner), 1);
    }
    EXPECT_LT(took, 3.0) << "the next match's clock waited for a member that never came";
}

/// A guest whose game dies while the match loads, before it could join the match's relay, is not waited for: the
/// others' clock starts at once, and the countdown does not stand for the relay's longest wait.
TEST_F(Rooms, AGuestWhoseGameDiedAsTheMatchLoadedHoldsUpNoStart) {
    auto& ann = Join("ann", "party-loading");
    auto& bob = Join("bob", "party-loading", false);
    auto& cid = Join("cid", "party-loading", false);
    Simulation::SampleMatch sample({.Humans = 3, .Bots = 1, .Seconds = 60, .ArenaSize = 20});
    auto runners = StartMatch(sample, {ann.Client, cid.Client});
    // Ann's hello opens the match's relay, which waits for all three who are in the room.
    Play({ann.Client, cid.Client}, runners, 1, 0.3);
    bob.Client->Disconnect();
    const double took = Play({ann.Client, cid.Client}, runners, 1, 15);
    for (const auto& runner : runners) {
        EXPECT_GE(VerifiedTick(*runner), 1);
    }
    EXPECT_LT(took, 3.0) << "the match's clock waited for a member whose game is gone";
}

/// A member's messages that the service cannot take as they stand: each is refused or made sound, and the service
/// goes on serving the member.
TEST_F(Rooms, AMembersMalformedMessagesLeaveTheServiceServing) {
    RawMember ann(_server, Player("ann").Account(), "party-raw");

    // A cut through the middle of a character would leave text that cannot be written out.
    const std::string straddling = std::string(127, 'a') + "\u00e9\u00e9";
    ann.Send(Json::MakeObject({{"op", Json("nickname")}, {"value", Json(straddling)}}));
    EXPECT_EQ(ann.Until({"player_props"})["nickname"].AsString(), std::string(127, 'a') + "\u00e9");
    EXPECT_EQ(ann.Refusal(Json::MakeObject({{"op", Json(straddling)}}))["message"].AsString(),
              "Unknown operation " + std::string(127, 'a') + "\u00e9");

    // Copying or writing a value this deep would outrun the stack.
    constexpr int Depth = 100'000;
    ann.SendText(R"({"op":"set_room","props":{"k":)" + std::string(Depth, '[') + std::string(Depth, ']') + "}}");
    EXPECT_EQ(ann.Until({"error"})["message"].AsString(), "Not a message");
    EXPECT_TRUE(ann.Refusal(Json::MakeObject({{"op", Json("nickname")}, {"value", Json("Ann")}})).IsNull());
}

/// A name that would reverse, hide or ring through the names beside it reaches the other members without those
/// characters, as a profile's name would: a member's nickname, and the bots that the host names in the room.
TEST_F(Rooms, NamesReachTheOtherMembersWithoutWhatWouldHideOrReverseTheTextBesideThem) {
    RawMember ann(_server, Player("ann").Account(), "party-names");
    RawMember bob(_server, Player("bob").Account(), "party-names");
    for (const auto* name : {"HOST\u202e\a", "\u2067HO\u200bST\u0085\u2069", "HO\u2028ST\U000E0041", "\u115FHO\u034FST",
                             "HOST\u180B\U0001D173\u17B4"}) {
        ann.Send(Json::MakeObject({{"op", Json("nickname")}, {"value", Json(name)}}));
        EXPECT_EQ(bob.Until({"player_props"})["nickname"].AsString(), "HOST") << name;
    }
    // A nickname that shows nothing is none, and the game names the member as it names one without.
    for (const auto* blank : {"   ", "\u3000\u3164\u2800"}) {
        ann.Send(Json::MakeObject({{"op", Json("nickname")}, {"value", Json(blank)}}));
        EXPECT_EQ(bob.Until({"player_props"})["nickname"].AsString(), "") << blank;
    }
    const auto bots = Json::MakeArray({Json::MakeObject(
        {{"PlayerNickname", Json("Bot\u202e\u0007")}, {"SkinId", Json("robot")}, {"TeamId", Json(std::int64_t{1})}})});
    ann.Send(Json::MakeObject(
        {{"op", Json("set_room")},
         {"props", Json::MakeObject({{"bots", Json::MakeArray({Json("s"), Json(bots.Dump())})},
                                     {"arena_name", Json::MakeArray({Json("s"), Json("circle_128")})}})}}));
    const auto changes = bob.Until({"room_props"})["props"];
    const auto heard = Json::Parse(changes["bots"].At(1).AsString());
    EXPECT_EQ(heard.At(0)["PlayerNickname"].AsString(), "Bot");
    EXPECT_EQ(heard.At(0)["SkinId"].AsString(), "robot");
    EXPECT_EQ(heard.At(0)["TeamId"].AsInt(), 1);
    EXPECT_EQ(changes["arena_name"].At(1).AsString(), "circle_128");
}

/// A room's name reaches the players invited to it, and is an id: one with an override, a bell or a null is refused.
TEST_F(Rooms, ARoomsNameIsAnId) {
    const auto joins = [&](const std::string& name) {
        return RawMember(_server.RoomsAddress(), _server.Fingerprint(), Player("ann").Account(), name,
                         /*mayBeRefused=*/true)
            .Joined();
    };
    for (const auto& name :
         {std::string("party\u202e"), std::string("party\a"), std::string("party 1"), std::string("party\0", 6)}) {
        EXPECT_FALSE(joins(name)) << name;
    }
    EXPECT_TRUE(joins("2f1c9a0e-5b7d-4c3e-9a61-0d2b8e4f7a15"));
}

/// A member who is not the host cannot start the match, load it, set its bots or settings, close the room, keep
/// seats or take the host's role; it still writes its own player.
TEST_F(Rooms, OnlyTheHostChangesTheRoom) {
    // Both sign in first: the host says nothing while the other signs in and asks, and the service drops a member
    // that stays silent for longer than a client's keep-alive, which on a busy machine a sign-in alone can take.
    const auto& annAccount = Player("ann").Account();
    const auto& bobAccount = Player("bob").Account();
    RawMember ann(_server, annAccount, "party-host");
    RawMember bob(_server, bobAccount, "party-host");
    EXPECT_TRUE(ann.Until({"entered"}).IsObject());
    const auto room = [](const char* key, Json value) {
        return Json::MakeObject({{"op", Json("set_room")}, {"props", Json::MakeObject({{key, std::move(value)}})}});
    };
    const Json refused[] = {
        room("start", Json(true)),
        room("load_simulation", Json(true)),
        room("bots", Json("[]")),
        room("match_time", Json(5)),
        Json::MakeObject({{"op", Json("set_open")}, {"value", Json(false)}}),
        Json::MakeObject({{"op", Json("set_expected")}, {"users", Json::MakeArray({Json("someone")})}}),
        Json::MakeObject({{"op", Json("set_master")}, {"actor", Json(2)}}),
    };
    for (const auto& message : refused) {
        EXPECT_EQ(bob.Refusal(message)["code"].AsInt(), -3) << message.Dump();
        ann.KeepAlive();
    }
    EXPECT_TRUE(bob.Refusal(Json::MakeObject(
                                {{"op", Json("set_player")}, {"props", Json::MakeObject({{"ready", Json(true)}})}}))
                    .IsNull());

    EXPECT_TRUE(ann.Refusal(room("start", Json(true))).IsNull());
    EXPECT_TRUE(bob.Until({"room_props"})["props"]["start"].AsBool());
    EXPECT_TRUE(ann.Refusal(Json::MakeObject({{"op", Json("set_master")}, {"actor", Json(2)}})).IsNull());
    EXPECT_EQ(ann.Refusal(room("start", Json(false)))["code"].AsInt(), -3) << "no longer the host";
    EXPECT_TRUE(bob.Refusal(room("start", Json(false))).IsNull());
}

/// What a joiner is sent must fit into one message, however much the members wrote before.
TEST_F(Rooms, AMemberCannotGrowTheRoomPastWhatAJoinerIsSent) {
    RawMember ann(_server, Player("ann").Account(), "party-big");
    const auto writing = [](const char* op, const char* key, std::size_t bytes) {
        const Json value = Json::MakeArray({Json("s"), Json(std::string(bytes, 'x'))});
        return Json::MakeObject({{"op", Json(op)}, {"props", Json::MakeObject({{key, value}})}});
    };
    // Removals that grow nothing still travel to every member, in a message a little longer than this one.
    std::string removals;
    while (removals.size() < Server::RoomHub::MaxMessageBytes - 1024) {
        removals += fmt::format(R"("{:0>100}":null,)", removals.size());
    }
    removals.pop_back();
    for (const char* op : {"set_room", "set_player"}) {
        EXPECT_EQ(ann.Refusal(writing(op, "big", 200'000))["code"].AsInt(), -2) << op;
        EXPECT_EQ(ann.Refusal(fmt::format(R"({{"op":"{}","props":{{{}}}}})", op, removals))["code"].AsInt(), -2) << op;
        EXPECT_TRUE(ann.Refusal(writing(op, "small", 64)).IsNull()) << op;
    }
    Json users = Json::MakeArray();
    for (int index = 0; index < 1000; ++index) {
        users.Add(Json(fmt::format("user-{:0>100}", index)));
    }
    EXPECT_EQ(ann.Refusal(Json::MakeObject({{"op", Json("set_expected")}, {"users", users}}))["code"].AsInt(), -2);

    auto& bob = Join("bob", "party-big", false);
    const auto& room = *bob.Client->CurrentRoom();
    EXPECT_TRUE(room.Properties.contains("small"));
    EXPECT_FALSE(room.Properties.contains("big"));

    // The client that wrote a refused change hears why, and keeps the room as the others have it.
    bob.Client->SetRoomProperties({{"big", std::string(100'000, 'x')}});
    EXPECT_TRUE(Settle([&] { return WasLogged("refused a request (-3): Only the room's host may do that"); }));
    EXPECT_FALSE(room.Properties.contains("big"));
}

/// Before it signs in, a connection may announce no more than a sign-in needs; after, no more than a member sends.
TEST_F(Rooms, AnnouncedLengthsAreBoundedBeforeAndAfterSigningIn) {
    const auto connected = [&] {
        auto socket = std::make_unique<FramedSocket>();
        EXPECT_EQ(socket->Connect(_server.RoomsAddress(), std::chrono::seconds(5)),
                  FramedSocket::ConnectResult::Connected);
        Tls::ServerTrust trust("127.0.0.1", _server.Fingerprint(), /*trustsFirstContact=*/false);
        EXPECT_TRUE(socket->SecureAsClient(trust, std::chrono::seconds(5)));
        return socket;
    };
    auto stranger = connected();
    stranger->Send(std::string(Server::RoomHub::MaxSignInMessageBytes + 1, ' '));
    EXPECT_FALSE(stranger->Receive());

    RawMember ann(_server, Player("ann").Account(), "party-long");
    EXPECT_TRUE(ann.Refusal(R"({"op":"nickname","value":")" + std::string(100'000, 'a') + "\"}").IsNull());
    ann.Offer(std::string(Server::RoomHub::MaxMessageBytes + 1, ' '));
    EXPECT_TRUE(ann.Until({"pong"}).IsNull());
}

/// Connections that never sign in are let in only up to a bound, from many addresses as from one; members who do
/// still get in once those go.
TEST_F(Rooms, ConnectionsThatNeverSignInAreBoundedInNumber) {
    const auto address = FramedSocket::SplitAddress(_server.RoomsAddress()).value();
    {
        // Each of them below its own bound: the service ends one of them long before any times out.
        Server::Flood idle(Server::FloodAddresses(9), address.second);
        idle.Open(Server::RoomListener::MaxWaitingConnections + 1);
        EXPECT_TRUE(Server::Eventually([&] { return idle.Refused() > 0; })) << "none gave way to the last";
        EXPECT_EQ(idle.Refused(), 1);
    }
    Join("ann", "party-after-idle");
    EXPECT_EQ(_members["ann"].Client->CurrentRoom()->Players.size(), 1u);
}

/// Silent connections from ten addresses, each as many as one address may have waiting, and each reopened as the
/// service closes it, fill every waiting slot; yet every member who comes signs in and joins, since what gives way to
/// a newcomer is a silent connection of an address that holds most.
TEST_F(Rooms, SilentConnectionsThatFillEveryWaitingSlotGiveWayToEachMemberWhoComes) {
    const auto address = FramedSocket::SplitAddress(_server.RoomsAddress()).value();
    Server::Flood silent(Server::FloodAddresses(10), address.second);
    silent.HoldAllItCan();
    // Full once the service closes some of them: as many as it lets wait, and on a loaded machine some more that it
    // has yet to take; but for the one that the flood is opening again in place of the last it closed.
    EXPECT_TRUE(Server::Eventually([&] {
        return silent.Refused() > 0 && silent.Held() >= Server::RoomListener::MaxWaitingConnections - 1;
    })) << silent.Held()
        << " held, " << silent.Refused() << " closed";
    int joined = 0;
    for (int round = 0; round < 20; ++round) {
        // Four players, each within the rooms that a user may make at once.
        RawMember member(_server, Player(fmt::format("player-{}", round % 4)).Account(),
                         fmt::format("party-beside-the-silent-{}", round));
        joined += member.Joined() && member.Refusal(Json::MakeObject({{"op", Json("ping")}})).IsNull();
    }
    EXPECT_EQ(joined, 20);
    // The flood hears of each close as it reads its socket, which on a loaded machine comes some time after.
    EXPECT_TRUE(Server::Eventually([&] { return silent.Refused() >= 20; }))
        << silent.Refused() << " closed: each gave way to one of them";
}

/// A member that stops reading is the only one who waits: another room is answered at once, and the member is
/// dropped once it falls far behind. Its room's writers each stay within the pace of what a member has sent on.
TEST_F(Rooms, AMemberThatStopsReadingHoldsUpNobodyAndIsDropped) {
    RawMember stalled(_server, Player("sam").Account(), "party-stalled");
    RawMember elsewhere(_server, Player("eve").Account(), "party-elsewhere");
    const Json change = Json::MakeObject(
        {{"op", Json("set_player")}, {"props", Json::MakeObject({{"k", Json(std::string(60'000, 'x'))}})}});
    const int changesEach = static_cast<int>(Server::RoomHub::MostSentOnAtOnce / 63'000);
    std::chrono::steady_clock::duration slowest{};
    for (int writer = 0; writer < 7; ++writer) {
        RawMember writes(_server, Player(fmt::format("wes-{}", writer)).Account(), "party-stalled");
        for (int round = 0; round < changesEach; ++round) {
            ASSERT_TRUE(writes.Refusal(change).IsNull());
            if (round % 20 == 0) {
                const auto sent = std::chrono::steady_clock::now();
                ASSERT_TRUE(elsewhere.Ping());
                slowest = std::max(slowest, std::chrono::steady_clock::now() - sent);
            }
        }
        writes.Send(Json::MakeObject({{"op", Json("leave")}}));
    }
    EXPECT_LT(slowest, std::chrono::milliseconds(100));
    // Some 25 MB were sent its way: the service has let it go.
    EXPECT_TRUE(stalled.Until({"never"}).IsNull());
}

/// A member who writes its changes as fast as they are answered has them sent on at a bounded pace and is then
/// dropped: the members beside it are sent a few megabytes, not a gigabyte.
TEST_F(Rooms, AMembersChangesTravelOnAtABoundedPaceAndAWriterPastItIsDropped) {
    RawMember writer(_server, Player("wes").Account(), "party-paced");
    RawMember ann(_server, Player("ann").Account(), "party-paced");
    RawMember bob(_server, Player("bob").Account(), "party-paced");
    const std::string change =
        Json::MakeObject(
            {{"op", Json("set_player")}, {"props", Json::MakeObject({{"k", Json(std::string(63 * 1024, 'x'))}})}})
            .Dump();
    std::atomic<std::size_t> received = 0;
    std::vector<std::jthread> readers;
    for (RawMember* member : {&ann, &bob}) {
        readers.emplace_back([&, member] {
            // Until the writer has gone from the room.
            for (Json message = member->Until({"player_props", "left"}); message["op"].AsString() == "player_props";
                 message = member->Until({"player_props", "left"})) {
                received += message.Dump().size();
            }
        });
    }
    const auto begun = std::chrono::steady_clock::now();
    int written = 0;
    bool dropped = false;
    while (!dropped && std::chrono::steady_clock::now() - begun < std::chrono::seconds(3)) {
        // Its own change comes back to it, so it reads all that it is sent. The error says why it goes, unless the
        // connection's end overtakes it, as a reset does what the writer had not read yet.
        const Json answer = writer.Offer(change) ? writer.Until({"player_props", "error"}) : Json();
        if (answer["op"].AsString() != "player_props") {
            EXPECT_TRUE(answer.IsNull() || answer["message"].AsString() == "The member's changes came too fast");
            dropped = true;
        } else {
            ++written;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (!dropped) {
        writer.Send(Json::MakeObject({{"op", Json("leave")}}));
    }
    readers.clear();
    // What it may have sent on in a time; a machine too slow to answer it faster never drops it. The change that takes
    // it past its pace is sent on before it is dropped, and each is sent on with the writer's actor.
    const auto allowedIn = [&](double within) {
        return Server::RoomHub::MostSentOnAtOnce + Server::RoomHub::SentOnPerSecond * within +
               2. * static_cast<double>(change.size());
    };
    EXPECT_TRUE(dropped || written * static_cast<double>(change.size()) <= allowedIn(seconds))
        << written << " changes in " << seconds << " s";
    // The room goes on sending what it holds at its pace until the readers have read the last of it.
    const double read = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    EXPECT_LE(static_cast<double>(received), 2 * allowedIn(read)) << written << " changes in " << seconds << " s";
}

/// A member's packets wait for the relay only up to a bound, and none are kept once the relay has let it go.
TEST(RoomRelay, AMembersPacketsAreBoundedAndThoseOfALetGoMemberAreNotKept) {
    int sent = 0;
    const auto send = [&](const Lockstep::Bytes&) { ++sent; };
    Server::RoomRelay flooded("party", {"ann", "bob"}, {});
    EXPECT_FALSE(flooded.Received(1, "ann", Lockstep::Bytes(Lockstep::Protocol::MaxPacketBytes + 1), send));
    int taken = 0;
    while (taken < 10'000 && flooded.Received(1, "ann", Lockstep::Bytes(64, 1), send)) {
        ++taken;
    }
    EXPECT_LT(taken, 10'000);

    Server::RoomRelay relay("party", {"ann", "bob"}, {});
    Lockstep::Protocol::Hello incompatible;
    incompatible.ProtocolVersion = 0;
    EXPECT_TRUE(relay.Received(1, "ann", Lockstep::Protocol::Encode(incompatible), send));
    relay.Update(1000);
    EXPECT_EQ(sent, 1);
    for (int packet = 0; packet < 10'000; ++packet) {
        ASSERT_TRUE(relay.Received(1, "ann", Lockstep::Bytes(64, 1), send));
    }
}

/// A member's room connection as the match's relay sees it, with the answers kept for the member's runner.
class RelayedMember final : public Lockstep::Transport {
public:
    RelayedMember(Server::RoomRelay& relay, int connection, std::string userId)
        : _relay(relay), _connection(connection), _userId(std::move(userId)) {}

    void Send(Lockstep::ByteView packet) override {
        _relay.Received(_connection, _userId, Lockstep::Bytes(packet.begin(), packet.end()),
                        [this](const Lockstep::Bytes& answer) { _inbox.push_back(answer); });
    }
    std::optional<Lockstep::Bytes> Receive() override {
        if (_inbox.empty()) {
            return std::nullopt;
        }
        auto packet = std::move(_inbox.front());
        _inbox.pop_front();
        return packet;
    }
    bool IsConnected() const override { return true; }

private:
    Server::RoomRelay& _relay;
    int _connection;
    std::string _userId;
    std::deque<Lockstep::Bytes> _inbox;
};

/// A member that falls silent past what the relay waits for is let go; what it sends later on the same room
/// connection is not taken, and it must come back on a new one. Meanwhile the other member plays on, and the member
/// who comes back takes its seat again and catches up.
TEST(RoomRelay, AMemberLetGoComesBackOnANewConnectionWhileTheOthersPlayOn) {
    constexpr Lockstep::Microseconds Tick = Lockstep::OneSecond / 60;
    Server::RoomRelay relay("party", {"ann", "bob"}, {});
    Simulation::SampleMatch sample({.Humans = 2, .Bots = 2, .Seconds = 120, .ArenaSize = 20});
    std::vector<std::shared_ptr<RelayedMember>> links;
    const auto start = [&](int connection, const std::string& userId, std::size_t human) {
        auto arguments = sample.Arguments();
        links.push_back(std::make_shared<RelayedMember>(relay, connection, userId));
        arguments.Link = links.back();
        auto runner = std::make_unique<Lockstep::SessionRunner>(std::move(arguments));
        runner->AddPlayer(sample.Humans[human].Encode());
        return runner;
    };
    const auto verified = [](const Lockstep::SessionRunner& runner) {
        return runner.Verified() ? runner.Verified()->Number() : 0;
    };
    auto ann = start(1, "ann", 0);
    auto bob = start(2, "bob", 1);
    const auto play = [&](double seconds, std::initializer_list<Lockstep::SessionRunner*> playing) {
        for (int tick = 0; tick < seconds * 60; ++tick) {
            relay.Update(Tick);
            for (auto* runner : playing) {
                runner->Update(Tick);
            }
        }
    };
    play(3, {ann.get(), bob.get()});
    ASSERT_GT(verified(*bob), 120);

    // Bob's game stops sending for longer than the relay waits, then sends again on the same connection.
    play(Lockstep::Protocol::SilenceTimeout / Lockstep::OneSecond + 2, {ann.get()});
    // What the relay sent before it let Bob go still waits for him, and no more comes.
    const int letGoAt = (3 + Lockstep::Protocol::SilenceTimeout / Lockstep::OneSecond + 1) * 60;
    play(6, {ann.get(), bob.get()});
    EXPECT_LE(verified(*bob), letGoAt) << "the relay takes nothing more on the connection it let go";
    EXPECT_GT(verified(*ann), letGoAt + 300) << "the other member must not wait for the one let go";

    // On a new room connection Bob takes his seat back and catches up with Ann.
    const auto seat = bob->LocalPlayer();
    bob->Shutdown();
    auto again = start(3, "bob", 1);
    play(5, {ann.get(), again.get()});
    EXPECT_EQ(again->State(), Lockstep::SessionState::Running);
    EXPECT_GT(verified(*again), verified(*ann) - 30);
    EXPECT_EQ(again->LocalPlayer(), seat);
    ann->Shutdown();
    again->Shutdown();
}

/// A game back after its match ended finds the relay waiting for the room's next one, and says goodbye just before it
/// leaves the room: the relay reads the goodbye, and with the others gone from the room it closes at once, where it
/// would have started the clock of a match that nobody plays.
TEST(RoomRelay, AGoodbyeJustAheadOfTheLeaveClosesARelayThatNobodyIsLeftIn) {
    constexpr Lockstep::Microseconds Tick = Lockstep::OneSecond / 60;
    Server::RoomRelay relay("party", {"ann", "bob"}, {});
    Simulation::SampleMatch sample({.Humans = 2, .Bots = 2, .Seconds = 120, .ArenaSize = 20});
    auto arguments = sample.Arguments();
    arguments.Link = std::make_shared<RelayedMember>(relay, 1, "ann");
    Lockstep::SessionRunner ann(std::move(arguments));
    ann.AddPlayer(sample.Humans[0].Encode());
    for (int tick = 0; tick < 30; ++tick) {
        relay.Update(Tick);
        ann.Update(Tick);
    }
    ASSERT_TRUE(ann.IsCatchingUp()) << "the clock waits for Bob";

    // Both leave the room between two updates of the relay, Ann's goodbye ahead of her leave.
    ann.Shutdown();
    relay.Disconnected(1, "ann");
    relay.Disconnected(2, "bob");
    relay.Update(Tick);
    EXPECT_TRUE(relay.IsAbandoned());
}

/// The names that the members give their players, and the host its bots, reach the match of every member without
/// what would hide or reverse the text beside them, as every name that the server passes on.
TEST(RoomRelay, TheMatchsNamesReachEveryMemberCleaned) {
    constexpr Lockstep::Microseconds Tick = Lockstep::OneSecond / 60;
    Server::RoomRelay relay("party", {"ann", "bob"}, {});
    Simulation::SampleMatch sample({.Humans = 2, .Bots = 2, .Seconds = 60, .ArenaSize = 20});
    sample.Config.Bots[0].PlayerNickname = "Bot\u202e\a";
    sample.Humans[0].PlayerNickname = "HOST\u202e\a";
    sample.Humans[1].PlayerNickname = "Bob";
    std::vector<std::unique_ptr<Lockstep::SessionRunner>> runners;
    for (const auto& [connection, userId] : {std::pair(1, "ann"), std::pair(2, "bob")}) {
        auto arguments = sample.Arguments();
        arguments.Link = std::make_shared<RelayedMember>(relay, connection, userId);
        runners.push_back(std::make_unique<Lockstep::SessionRunner>(std::move(arguments)));
        runners.back()->AddPlayer(sample.Humans[runners.size() - 1].Encode());
    }
    for (int tick = 0; tick < 120; ++tick) {
        relay.Update(Tick);
        for (auto& runner : runners) {
            runner->Update(Tick);
        }
    }
    for (const auto& runner : runners) {
        const auto* frame = Simulation::MatchGame::VerifiedFrame(*runner);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Config().Bots.at(0).PlayerNickname, "Bot");
        EXPECT_EQ(frame->Config().Bots.at(1).PlayerNickname, "Bot 1");
        ASSERT_NE(frame->PlayerData(runners[0]->LocalPlayer()), nullptr);
        EXPECT_EQ(frame->PlayerData(runners[0]->LocalPlayer())->PlayerNickname, "HOST");
        EXPECT_EQ(frame->PlayerData(runners[1]->LocalPlayer())->PlayerNickname, "Bob");
        runner->Shutdown();
    }
}

/// A connection of the hub, as the tests write to it.
class HeardPeer final : public Server::RoomPeer {
public:
    void Deliver(const std::string& message) override {
        const std::lock_guard lock(_mutex);
        _heard.push_back(message);
    }
    void Close() override {}
    bool Heard(std::string_view text) {
        const std::lock_guard lock(_mutex);
        return std::ranges::any_of(_heard,
                                   [&](const std::string& message) { return message.find(text) != std::string::npos; });
    }
    int Count(std::string_view text) {
        const std::lock_guard lock(_mutex);
        return static_cast<int>(std::ranges::count_if(
            _heard, [&](const std::string& message) { return message.find(text) != std::string::npos; }));
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _heard;
};

/// A member of the hub that counts what it is sent and whether it was let go.
class CountingPeer final : public Server::RoomPeer {
public:
    void Deliver(const std::string& message) override { Bytes += message.size(); }
    void Close() override { Closed = true; }

    std::size_t Bytes = 0;
    bool Closed = false;
};

/// One member of a party who writes its changes as fast as the hub lets it stay cannot fill the others' lines: a phone
/// on a line of a megabit a second is sent no more than it reads, and nobody falls behind until the service drops them.
TEST(RoomHub, AMemberWhoWritesAtTheMostItMayStillFillsNoOtherMembersLine) {
    auto now = Server::RoomHub::Clock::now();
    Server::RoomHub hub(
        "us", [](const std::string&, const std::string&, const std::string&) { return Server::Standing::Level::None; },
        [&] { return now; });
    std::vector<std::shared_ptr<CountingPeer>> members;
    std::vector<int> ids;
    for (int member = 0; member < 6; ++member) {
        members.push_back(std::make_shared<CountingPeer>());
        ids.push_back(hub.Connected(members.back()));
        const auto user = fmt::format("member-{}", member);
        hub.Received(ids.back(),
                     fmt::format(R"({{"op":"auth","userId":"{0}","params":{{"userId":"{0}","token":"t"}}}})", user));
        hub.Received(ids.back(), R"({"op":"join","room":"party-of-six","create":true})");
    }
    for (const auto& member : members) {
        member->Bytes = 0;
    }
    // It knows the hub's pace, and keeps just inside it.
    const std::string change = fmt::format(R"({{"op":"set_player","props":{{"k":"{}"}}}})", std::string(60'000, 'x'));
    double allowance = Server::RoomHub::MostSentOnAtOnce;
    constexpr auto Step = std::chrono::milliseconds(100);
    constexpr int Steps = 1200;
    for (int step = 0; step < Steps; ++step) {
        allowance =
            std::min(Server::RoomHub::MostSentOnAtOnce,
                     allowance + Server::RoomHub::SentOnPerSecond * std::chrono::duration<double>(Step).count());
        // What the hub sends on is a little more than the change: its actor and its op.
        while (allowance >= 2. * static_cast<double>(change.size())) {
            hub.Received(ids[0], change);
            allowance -= 1.01 * static_cast<double>(change.size());
        }
        hub.Received(ids[0], R"({"op":"ping"})");
        for (std::size_t member = 1; member < ids.size(); ++member) {
            hub.Received(ids[member], R"({"op":"ping"})");
        }
        now += Step;
    }
    ASSERT_FALSE(members[0]->Closed) << "it kept to the pace";
    const double seconds = std::chrono::duration<double>(Step * Steps).count();
    // A joiner's whole room at once, then what a line of a megabit a second takes.
    const double aLine = (4 << 20) + seconds * (1'000'000 / 8);
    for (std::size_t member = 1; member < members.size(); ++member) {
        EXPECT_LE(static_cast<double>(members[member]->Bytes), aLine) << "in " << seconds << " s";
    }
}

/// A sign-in that waits on the backend holds up nobody else's messages.
TEST(RoomHub, ASignInWaitingOnTheBackendHoldsUpNoOtherMember) {
    std::promise<std::optional<Server::Standing::Level>> answer;
    auto answered = answer.get_future().share();
    Server::RoomHub hub("us",
                        [&](const std::string&, const std::string&, const std::string&) { return answered.get(); });
    const auto waiting = std::make_shared<HeardPeer>();
    const auto other = std::make_shared<HeardPeer>();
    const int waitingId = hub.Connected(waiting);
    const int otherId = hub.Connected(other);
    std::thread signIn(
        [&] { hub.Received(waitingId, R"({"op":"auth","userId":"ann","params":{"userId":"ann","token":"t"}})"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    hub.Received(otherId, R"({"op":"ping"})");
    EXPECT_TRUE(other->Heard("pong"));
    hub.Disconnected(waitingId);
    answer.set_value(Server::Standing::Level::None);
    signIn.join();
    EXPECT_FALSE(waiting->Heard("authed"));
}

/// A member's messages are taken in the order it sent them, those that wait for its sign-in too: a join sent right
/// behind a sign-in that waits on the backend finds the member signed in, and each refusal comes before the answer
/// to the next message.
TEST(RoomListener, AMembersMessagesAreTakenInTheirOrderWhileItsSignInWaits) {
    Server::RoomHub hub("us", [](const std::string&, const std::string&, const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::optional(Server::Standing::Level::None);
    });
    const auto identity = Tls::MakeSelfSigned({"127.0.0.1"});
    const Tls::ServerContext tls(identity.CertificatePem, identity.KeyPem);
    Server::RoomListener listener(hub, "127.0.0.1", 0, tls);
    const std::string address = fmt::format("127.0.0.1:{}", listener.Port());
    FramedSocket socket;
    ASSERT_TRUE(RawMember::Connect(socket, address, Tls::Fingerprint(identity.CertificatePem).value()));
    const auto send = [&](const Json& message) { ASSERT_TRUE(socket.Send(message.Dump())); };
    const auto parameters = Json::MakeObject({{"userId", Json("ann")}, {"token", Json("t")}});
    send(Json::MakeObject({{"op", Json("auth")}, {"userId", Json("ann")}, {"params", parameters}}));
    send(Json::MakeObject({{"op", Json("join")}, {"room", Json("party-order")}, {"create", Json(true)}}));
    std::vector<std::string> expected{"authed", "joined"};
    for (int pair = 0; pair < 6; ++pair) {
        const std::string op = fmt::format("unknown-{}", pair);
        send(Json::MakeObject({{"op", Json(op)}}));
        send(Json::MakeObject({{"op", Json("ping")}}));
        expected.push_back("Unknown operation " + op);
        expected.push_back("pong");
    }
    std::vector<std::string> answers;
    while (answers.size() < expected.size()) {
        const auto text = socket.Receive();
        if (!text) {
            break;
        }
        const Json answer = Json::Parse(*text);
        answers.push_back(answer["op"].AsString() == "error" ? answer["message"].AsString() : answer["op"].AsString());
    }
    EXPECT_EQ(answers, expected);
}

/// Where several servers share a community, a join of a room that another holds is answered with its home; a room
/// made here is recorded as this server's until it ends.
TEST(RoomHub, ARoomThatAnotherServerHoldsIsAnsweredWithItsHome) {
    std::map<std::string, std::string> homes{{"theirs", "other.example.org:7350"}};
    std::vector<std::string> forgotten;
    int keptAlive = 0;
    Server::RoomHub hub("us",
                        [](const std::string&, const std::string&, const std::string&) {
                            return std::optional(Server::Standing::Level::None);
                        },
                        {},
                        {.FindElsewhere = [&](const std::string& room) -> std::optional<Server::RoomHub::Home> {
                             const auto found = homes.find(room);
                             if (found == homes.end() || found->second == "here:7350") {
                                 return std::nullopt;
                             }
                             return Server::RoomHub::Home{found->second, "their-pin"};
                         },
                         .Record = [&](const std::string& room) { homes[room] = "here:7350"; },
                         .Forget =
                             [&](const std::string& room) {
                                 homes.erase(room);
                                 forgotten.push_back(room);
                             },
                         .KeepAlive = [&] { ++keptAlive; }});
    // Not before the server knows its own rooms address, which its sweeper could otherwise read as it is written.
    EXPECT_FALSE(hub.MayWait(R"({"op":"join","room":"theirs"})"));
    hub.Sweep();
    EXPECT_EQ(keptAlive, 0);
    hub.OpenHomes();
    const auto peer = std::make_shared<HeardPeer>();
    const int id = hub.Connected(peer);
    EXPECT_TRUE(hub.MayWait(R"({"op":"join","room":"theirs"})"));
    hub.Received(id, R"({"op":"auth","userId":"ann","params":{"userId":"ann","token":"t"}})");
    hub.Received(id, R"({"op":"join","room":"theirs","create":true})");
    EXPECT_TRUE(peer->Heard(R"("address":"other.example.org:7350")"));
    EXPECT_TRUE(peer->Heard(R"("pin":"their-pin")"));
    EXPECT_FALSE(peer->Heard(R"("op":"joined")"));

    hub.Received(id, R"({"op":"join","room":"ours","create":true})");
    EXPECT_TRUE(peer->Heard(R"("op":"joined")"));
    EXPECT_EQ(homes["ours"], "here:7350");
    hub.Disconnected(id);
    hub.Sweep();
    EXPECT_THAT(forgotten, testing::ElementsAre("ours"));
    EXPECT_EQ(keptAlive, 1);
    EXPECT_EQ(homes.count("theirs"), 1u) << "another server's room is its own to forget";
}

/// A stranger who makes room after room, each with all the properties it may hold and kept long after it leaves, keeps
/// a few at once, made at a bounded pace; and what it asks of the community's database is bounded as well.
TEST(RoomHub, OneUserKeepsAFewRoomsAtOnceAndAsksTheDatabaseAtABoundedPace) {
    using Hub = Server::RoomHub;
    auto now = Hub::Clock::now();
    std::set<std::string> held;
    int lookups = 0;
    Hub hub(
        "us",
        [](const std::string&, const std::string&, const std::string&) {
            return std::optional(Server::Standing::Level::None);
        },
        [&] { return now; },
        {.FindElsewhere = [&](const std::string&) -> std::optional<Hub::Home> {
             ++lookups;
             return std::nullopt;
         },
         .Record = [&](const std::string& room) { held.insert(room); },
         .Forget = [&](const std::string& room) { held.erase(room); },
         .KeepAlive = [] {}});
    hub.OpenHomes();
    const auto signIn = [&](const std::string& user) {
        const auto peer = std::make_shared<HeardPeer>();
        const int id = hub.Connected(peer);
        hub.Received(id,
                     fmt::format(R"({{"op":"auth","userId":"{0}","params":{{"userId":"{0}","token":"t"}}}})", user));
        return std::pair(peer, id);
    };
    const auto [stranger, strangerId] = signIn("stranger");
    const std::string large(60 * 1024, 'x');
    for (int room = 0; room < 200; ++room) {
        hub.Received(strangerId, fmt::format(R"({{"op":"join","room":"room-{}","create":true,"emptyTtl":600}})", room));
        hub.Received(strangerId, fmt::format(R"({{"op":"set_room","props":{{"all":"{}"}}}})", large));
    }
    EXPECT_EQ(stranger->Count(R"("op":"joined")"), Hub::MostRoomsOfUser);
    EXPECT_EQ(stranger->Count("Too many rooms were"), 200 - Hub::MostRoomsOfUser);
    EXPECT_EQ(stranger->Count(R"("code":32743)"), 200 - Hub::MostRoomsOfUser) << "a limit, which the game calls busy";
    EXPECT_EQ(held.size(), std::size_t{Hub::MostRoomsOfUser});
    EXPECT_LE(lookups, Hub::LookupsAtOnce);

    // A while later it may make one more, which ends its oldest room that nobody is in.
    now += Hub::CreationInterval;
    hub.Received(strangerId, R"({"op":"join","room":"later","create":true,"emptyTtl":600})");
    EXPECT_EQ(stranger->Count(R"("op":"joined")"), Hub::MostRoomsOfUser + 1);
    EXPECT_EQ(held.size(), std::size_t{Hub::MostRoomsOfUser});
    EXPECT_FALSE(held.contains("room-0"));
    EXPECT_TRUE(held.contains("later"));

    // Everybody else makes and joins rooms as before.
    const auto [host, hostId] = signIn("host");
    hub.Received(hostId, R"({"op":"join","room":"party","create":true})");
    EXPECT_TRUE(host->Heard(R"("op":"joined")"));
    EXPECT_TRUE(held.contains("party"));
}

using Hub = Server::RoomHub;
using Level = Server::Standing::Level;

/// The rooms of a hub beside a crowd, and the standing of their users.
struct RoomsCrowd {
    /// What the users' sessions show of their standing; none for those not named.
    std::map<std::string, Level> Levels;
    Hub::Clock::time_point Now = Hub::Clock::now();
    std::set<std::string> Held;
    Hub Rooms{
        "us",
        [this](const std::string& user, const std::string&, const std::string&) {
            const auto found = Levels.find(user);
            return std::optional(found == Levels.end() ? Level::None : found->second);
        },
        [this] { return Now; },
        Hub::HomeBook{.FindElsewhere = [](const std::string&) -> std::optional<Hub::Home> { return std::nullopt; },
                      .Record = [this](const std::string& room) { Held.insert(room); },
                      .Forget = [this](const std::string& room) { Held.erase(room); },
                      .KeepAlive = [] {}}};

    RoomsCrowd() { Rooms.OpenHomes(); }

    std::pair<std::shared_ptr<HeardPeer>, int> SignIn(const std::string& user, Level level = Level::None) {
        Levels[user] = level;
        auto peer = std::make_shared<HeardPeer>();
        const int id = Rooms.Connected(peer);
        Rooms.Received(id,
                       fmt::format(R"({{"op":"auth","userId":"{0}","params":{{"userId":"{0}","token":"t"}}}})", user));
        return {peer, id};
    }

    /// Each of as many free accounts as it takes makes all the rooms it may, kept ten minutes after it leaves them.
    void Fill(int users, const std::string& prefix = "stranger") {
        for (int user = 0; user < users; ++user) {
            const auto [peer, id] = SignIn(fmt::format("{}-{}", prefix, user));
            for (int room = 0; room < Hub::MostRoomsOfUser; ++room) {
                Now += std::chrono::milliseconds(1);
                Rooms.Received(id, fmt::format(R"({{"op":"join","room":"{}-{}-{}","create":true,"emptyTtl":600}})",
                                               prefix, user, room));
            }
            Rooms.Disconnected(id);
        }
        Rooms.Sweep();
    }
};

/// A crowd of free accounts, each keeping all the rooms that one user may, fills the rooms that the service holds in
/// all. What it keeps is rooms that nobody is in, and the oldest of those of least standing gives way to a new one:
/// a player whose standing the server knows still makes her party's room, so does a newcomer in place of a
/// stranger's, and the crowd's own creations turn over only rooms of no more standing than theirs.
TEST(RoomsInAll, ACrowdOfFreeAccountsThatFillsEveryRoomLeavesEachPartyItsRoom) {
    RoomsCrowd crowd;
    // A regular's party, all of whose members dropped a moment ago: its room waits for them.
    {
        const auto [host, id] = crowd.SignIn("regular-host", Level::Regular);
        crowd.Rooms.Received(id, R"({"op":"join","room":"their-party","create":true,"emptyTtl":600,"playerTtl":60})");
        ASSERT_EQ(host->Count(R"("op":"joined")"), 1);
        crowd.Rooms.Disconnected(id);
    }
    crowd.Fill(static_cast<int>(Hub::MostRooms / Hub::MostRoomsOfUser) + 10);
    EXPECT_TRUE(crowd.Held.contains("their-party")) << "the crowd's creations ended a regular's room";
    EXPECT_LE(crowd.Held.size(), Hub::MostRooms);

    const auto [player, playerId] = crowd.SignIn("player", Level::Played);
    crowd.Rooms.Received(playerId, R"({"op":"join","room":"party","create":true})");
    EXPECT_EQ(player->Count(R"("op":"joined")"), 1) << "a player of standing was refused her party's room";
    EXPECT_EQ(player->Count("holds all the rooms"), 0);

    const auto [newcomer, newcomerId] = crowd.SignIn("newcomer");
    crowd.Rooms.Received(newcomerId, R"({"op":"join","room":"first-party","create":true})");
    EXPECT_EQ(newcomer->Count(R"("op":"joined")"), 1) << "a newcomer was refused in place of a stranger's empty room";

    // Once the rooms that nobody is in are the players' alone, a stranger is refused before any of them ends.
    crowd.Rooms.Sweep();
    EXPECT_TRUE(crowd.Held.contains("their-party"));
    EXPECT_TRUE(crowd.Held.contains("party"));
    EXPECT_TRUE(crowd.Held.contains("first-party"));
    EXPECT_LE(crowd.Held.size(), Hub::MostRooms);
}

/// Rooms in play never give way: when every room has a member in it, a creation is refused as a full service,
/// whatever its creator's standing.
TEST(RoomsInAll, RoomsThatSomeoneIsInNeverGiveWay) {
    RoomsCrowd crowd;
    std::vector<std::pair<std::shared_ptr<HeardPeer>, int>> members;
    for (std::size_t room = 0; room < Hub::MostRooms; ++room) {
        members.push_back(crowd.SignIn(fmt::format("member-{}", room)));
        crowd.Rooms.Received(members.back().second,
                             fmt::format(R"({{"op":"join","room":"in-play-{}","create":true}})", room));
    }
    const auto [regular, id] = crowd.SignIn("regular", Level::Regular);
    crowd.Rooms.Received(id, R"({"op":"join","room":"party","create":true})");
    EXPECT_EQ(regular->Count(R"("code":32762)"), 1);
    EXPECT_EQ(crowd.Held.size(), Hub::MostRooms);
}

/// A join that ends on an answer other than the one awaited says why, even when the service gave no message.
TEST(RoomWire, ARefusalAlwaysSaysWhy) {
    const struct {
        const char* Answer;
        const char* Said;
    } cases[] = {
        {R"({"op":"error","code":32758,"message":"No such room"})", "No such room"},
        {R"({"op":"error","code":32758})", "The room service gave no room (it answered \"error\"), code 32758"},
        {R"({"op":"elsewhere","address":"b:7350","pin":"p"})",
         "The room service gave no room (it answered \"elsewhere\")"},
        {R"({"op":"\u001b[2Jbye"})", "The room service gave no room (it answered something else)"},
        {R"({"message":""})", "The room service gave no room (it answered something else)"},
        {R"([1,2])", "The room service gave no room"},
    };
    for (const auto& item : cases) {
        const auto answer = Json::TryParse(item.Answer);
        ASSERT_TRUE(answer) << item.Answer;
        EXPECT_EQ(RoomWire::RefusalText(&*answer, "The room service gave no room"), item.Said) << item.Answer;
    }
    EXPECT_EQ(RoomWire::RefusalText(nullptr, "The room service gave no room"), "The room service gave no room");
}

TEST_F(Rooms, NoConfiguredServiceFailsAtOnceAsAnUnreachableOne) {
    auto client = MakeRef<RoomClient>();
    RoomRequest request;
    request.RoomName = "anything";
    auto join = client->ConnectToRoomAsync(request);
    RunUntil([&] { return join.IsCompleted(); });
    try {
        join.Result();
        FAIL();
    } catch (const RoomDisconnectException& failure) {
        EXPECT_EQ(failure.Cause(), DisconnectCause::ExceptionOnConnect);
    }
}

} // namespace
} // namespace Corvel
