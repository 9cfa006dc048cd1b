#include "server/ServerTest.h"
#include "server/core/Standing.h"
#include "server/support/CallingCrowd.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/ServerOfNetworks.h"
#include "server/support/SilentRelay.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;

class StandingBounds : public ServerOfNetworks {
protected:
    /// A game from that address that signs in and starts a session, so that the server counts a day of its play.
    BareClient Play(const std::string& device, const std::string& from = "127.0.0.1") {
        auto game = From(from);
        game.SignIn(device);
        Wire::OnSessionInitReq start;
        start.set_platform("android");
        game.Call(Rpc::OnSessionInit, start);
        return game;
    }

    /// The account's game, from that address.
    BareClient GameOf(const PlayedAccount& account, const std::string& from) {
        auto game = From(from);
        game.UserId = account.UserId;
        game.Token = account.Token;
        game.Authorization = "Bearer " + account.Token;
        return game;
    }

    static BareClient::Reply Save(const BareClient& player, std::string_view key, std::size_t bytes) {
        Wire::WriteStorageObjectsRequest request;
        auto& object = *request.add_objects();
        object.set_collection("PlayerData");
        object.set_key(std::string(key));
        object.set_value(std::string(bytes, 'x'));
        return player.Send(Rpc::WriteStorageObjects.Path, request.SerializeAsString());
    }

    /// A new account that plays from that address, then keeps as much as a new account may: what its last save was
    /// answered.
    BareClient::Reply PlayAndKeepAllItMay(const std::string& device, const std::string& from) {
        const auto game = Play(device, from);
        auto reply = Save(game, "progress", 100);
        if (reply.Code == Ok) {
            game.Call(Rpc::GetAccount);
            reply = Save(game, "progress", 250 << 10);
        }
        return reply;
    }

    /// Strangers from six sites ask for codes to addresses of their own; half a second later a player asks for hers
    /// with that call, and half a second after that the stalled relay lets go. How many of the strangers' codes were
    /// on their way, and what she was answered. The requests are made before the threads, as protobuf's first parse
    /// of a kind sets up what it shares.
    std::pair<int, BareClient::Reply> AskBesideStrangers(SilentRelay& relay, const BareClient& her,
                                                         std::string_view path, const std::string& request) {
        constexpr int Strangers = 6;
        std::vector<BareClient> strangers;
        std::vector<std::string> requests;
        for (int site = 0; site < Strangers; ++site) {
            strangers.push_back(From(fmt::format("127.4.{}.1", site)));
            requests.push_back(
                Wire::AuthenticateEmailRequestCodeRequest(Text("email:'new{}@example.org'", site)).SerializeAsString());
        }
        std::vector<BareClient::Reply> replies(Strangers, BareClient::Reply{Ok, {}});
        BareClient::Reply herReply{Ok, {}};
        {
            std::vector<std::jthread> askers;
            for (int index = 0; index < Strangers; ++index) {
                askers.emplace_back([&, index] {
                    replies[index] = strangers[index].Send(Rpc::AuthenticateEmailRequestCode.Path, requests[index]);
                });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            askers.emplace_back([&] { herReply = her.Send(path, request); });
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            relay.Close();
        }
        int onTheirWay = 0;
        for (const auto& reply : replies) {
            onTheirWay += reply.Reason == "mail-not-sent";
        }
        return {onTheirWay, herReply};
    }

    /// Fills the standing's memory with regulars from networks of their own: it has no room for another player, so
    /// the bounds must take her at the level her session was checked at, not as a stranger it does not remember.
    void FillWithRegulars() {
        auto& standing = _server.Standings();
        for (std::size_t index = 0; index < Standing::MostAccounts; ++index) {
            standing.Verified(fmt::format("regular-{}", index),
                              fmt::format("10.{}.{}.{}", index >> 16, (index >> 8) & 255, index & 255),
                              [] { return Standing::Level::Regular; });
        }
    }

    /// New accounts from sites of their own each keep 200 KiB until one is refused: how many kept it.
    int FillWithNewAccounts() {
        int kept = 0;
        BareClient::Reply refused{Ok, {}};
        for (int account = 0; account < 40 && refused.Code == Ok; ++account) {
            refused = Save(Play(fmt::format("device-of-crowd-{}", account), fmt::format("127.6.{}.1", account)), "fill",
                           200 << 10);
            kept += refused.Code == Ok;
        }
        EXPECT_EQ(refused.Code, Unavailable) << "the crowd of " << kept << " never met the bound";
        EXPECT_THAT(refused.Body, testing::HasSubstr("The server's disk is full"));
        return kept;
    }

    /// A farm's sources, each on a site of its own of one wider prefix: IPv6 /48s of one /32 where the machine routes
    /// them, IPv4 /24s of one /16 where not.
    static std::vector<std::string> FarmSites(int count) {
        std::vector<std::string> sites;
        for (int site = 0; site < count; ++site) {
            sites.push_back(LoopbackIpv6::WhyNot().empty() ? LoopbackIpv6::OfOneNetwork(48, 1, 0x40 + site).front()
                                                           : fmt::format("127.20.{}.1", site));
        }
        return sites;
    }

    static constexpr std::string_view ManyNewAccounts =
        "new_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n";
};

std::string RelayAt(const SilentRelay& relay) {
    return fmt::format("smtp_url=smtp://127.0.0.1:{}\nsmtp_from=codes@example.org\n", relay.Port());
}

/// A stalled relay, and strangers from many sites asking for codes to addresses of their own: they hold one of the
/// relay's two at most, and a player of standing's code, asked for from her home, is on its way beside theirs.
TEST_F(StandingBounds, StrangersAskingForCodesLeaveAPlayerOfStandingHerWayToTheRelay) {
    SilentRelay relay;
    Configure(RelayAt(relay));
    PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-fay");
    const auto home = From("127.0.0.9");
    const auto [onTheirWay, hers] = AskBesideStrangers(
        relay, home, Rpc::AuthenticateEmailRequestCode.Path,
        Wire::AuthenticateEmailRequestCodeRequest(Text("email:'fay@example.org'")).SerializeAsString());
    EXPECT_EQ(onTheirWay, 1) << "strangers hold one of the two";
    EXPECT_EQ(hers.Reason, "mail-not-sent") << "her code was refused as busy, behind the strangers'";
}

/// The same, asked for by a player signed in to link her address, when the standing remembers neither her nor her
/// home: her code is on its way beside the strangers' one.
TEST_F(StandingBounds, APlayerTheMemoryHasNoRoomForGetsHerCode) {
    SilentRelay relay;
    Configure(RelayAt(relay));
    const auto fay = GameOf(PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-fay"), "127.0.0.9");
    FillWithRegulars();
    ASSERT_EQ(_server.Standings().OfNetwork("127.0.0.9"), Standing::Level::None) << "the memory kept her home";
    const auto [onTheirWay, hers] =
        AskBesideStrangers(relay, fay, Rpc::LinkEmailRequestCode.Path,
                           Wire::LinkEmailRequestCodeReq(Text("email:'fay@example.org'")).SerializeAsString());
    EXPECT_EQ(onTheirWay, 1) << "strangers hold one of the two";
    EXPECT_EQ(hers.Reason, "mail-not-sent") << "her code was refused as busy, as a stranger's";
}

/// A crowd of new accounts, each keeping as much as an account may in its first day, until the server takes no more:
/// a regular player still saves, and the crowd was told what a full disk tells.
TEST_F(StandingBounds, ACrowdOfNewAccountsLeavesTheRegularsRoomToSave) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure(fmt::format("storage_mb=4\n{}", ManyNewAccounts));
    // She played yesterday and today, and keeps her save.
    EXPECT_EQ(Save(Play("device-of-rhea"), "progress", 1000).Code, Ok);
    _server.Advance(24 * 60 * 60);
    const auto rhea = Play("device-of-rhea");
    rhea.Call(Rpc::GetAccount);

    const int kept = FillWithNewAccounts();
    EXPECT_EQ(Save(rhea, "progress", 1 << 20).Code, Ok) << "the crowd of " << kept << " filled the whole";
    fmt::print("the crowd kept {} saves of 200 KiB, of a bound of 4 MiB\n", kept);
}

/// A player who has saved and played today stands above the strangers' half of `storage_mb`: a crowd of fresh
/// accounts that fills that half leaves her room to save, though the standing remembers 100,000 regulars and not her.
TEST_F(StandingBounds, APlayerTheMemoryHasNoRoomForStillSavesInHerShare) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure(fmt::format("storage_mb=4\n{}", ManyNewAccounts));
    const auto mia = Play("device-of-mia");
    ASSERT_EQ(Save(mia, "progress", 1000).Code, Ok);
    mia.Call(Rpc::GetAccount);
    ASSERT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::Played);
    FillWithRegulars();
    ASSERT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::None) << "the memory kept her";

    FillWithNewAccounts();
    EXPECT_EQ(Save(mia, "progress", 200 << 10).Code, Ok) << "she was taken for a stranger";
    EXPECT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::None);
}

/// A crowd of new accounts made on one network's many addresses, each playing and then keeping as much as a new
/// account may, until the server takes no more of them: a newcomer from another network, and one who has played
/// there, still save.
TEST_F(StandingBounds, OneNetworksCrowdOfNewAccountsLeavesOtherNewcomersRoomToSave) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure(fmt::format("storage_mb=8\n{}", ManyNewAccounts));
    int kept = 0;
    BareClient::Reply refused{Ok, {}};
    for (int account = 0; account < 40 && refused.Code == Ok; ++account) {
        refused =
            PlayAndKeepAllItMay(fmt::format("device-of-crowd-{}", account), fmt::format("127.6.0.{}", 1 + account));
        kept += refused.Code == Ok;
    }
    ASSERT_EQ(refused.Code, Unavailable) << "the crowd of " << kept << " never met a bound";
    EXPECT_THAT(refused.Body, testing::HasSubstr("The server's disk is full"));
    EXPECT_LE(kept, 5) << "one network's crowd kept more than its part of 8 MiB";

    EXPECT_EQ(Save(Play("device-of-nia", "127.7.0.1"), "progress", 250 << 10).Code, Ok)
        << "the crowd of " << kept << " filled the newcomers' part";
    EXPECT_EQ(PlayAndKeepAllItMay("device-of-oda", "127.8.0.1").Code, Ok)
        << "the crowd of " << kept << " filled the players' part";
    fmt::print("one network's crowd kept {} saves of 250 KiB, of a bound of 8 MiB\n", kept);
}

/// A farm of regulars from the /48s of one /32 (the /24s of one /16 where there is no IPv6), each keeping 600 KiB at a
/// time until the server takes no more of them: a newcomer's first save, and a regular's new object, still have room.
TEST_F(StandingBounds, AFarmOfRegularsFromOnePrefixLeavesANewcomerAndTheOtherRegularsRoomToSave) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure(fmt::format("storage_mb=8\n{}", ManyNewAccounts));
    const auto sites = FarmSites(16);
    std::vector<std::string> farm;
    for (std::size_t account = 0; account < sites.size(); ++account) {
        farm.push_back(fmt::format("device-of-farm-{}", account));
        ASSERT_EQ(Save(Play(farm.back(), sites[account]), "progress", 100).Code, Ok);
    }
    ASSERT_EQ(Save(Play("device-of-rhea", "127.0.0.5"), "progress", 1000).Code, Ok);
    _server.Advance(25 * 60 * 60);
    int kept = 0;
    BareClient::Reply refused{Ok, {}};
    for (std::size_t account = 0; account < farm.size() && refused.Code == Ok; ++account) {
        const auto game = Play(farm[account], sites[account]);
        game.Call(Rpc::GetAccount);
        for (int object = 0; object < 4 && refused.Code == Ok; ++object) {
            refused = Save(game, fmt::format("fill-{}", object), 600 << 10);
            kept += refused.Code == Ok;
        }
    }
    ASSERT_EQ(refused.Code, Unavailable) << "the farm kept " << kept << " and never met a bound";
    EXPECT_THAT(refused.Body, testing::HasSubstr("The server's disk is full"));
    const auto rhea = Play("device-of-rhea", "127.0.0.5");
    rhea.Call(Rpc::GetAccount);
    EXPECT_EQ(Save(rhea, "more", 300 << 10).Code, Ok) << "the farm of " << kept << " filled the regulars' room";
    EXPECT_EQ(Save(Play("device-of-a-newcomer", "127.9.0.1"), "progress", 20 << 10).Code, Ok)
        << "the farm of " << kept << " left no room for a first save";
    fmt::print("the farm kept {} objects of 600 KiB, of a bound of 8 MiB\n", kept);
}

/// A farm of accounts that played today, from the /48s of one /32 (the /24s of one /16 where there is no IPv6), each
/// keeping as much as a new account may until the server takes no more of them: a newcomer's first save has room.
TEST_F(StandingBounds, AFarmOfPlayersFromOnePrefixLeavesANewcomersFirstSaveRoom) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure(fmt::format("storage_mb=8\n{}", ManyNewAccounts));
    const auto sites = FarmSites(40);
    int kept = 0;
    BareClient::Reply refused{Ok, {}};
    for (std::size_t account = 0; account < sites.size() && refused.Code == Ok; ++account) {
        refused = PlayAndKeepAllItMay(fmt::format("device-of-farm-{}", account), sites[account]);
        kept += refused.Code == Ok;
    }
    ASSERT_EQ(refused.Code, Unavailable) << "the farm kept " << kept << " and never met a bound";
    EXPECT_EQ(Save(Play("device-of-a-newcomer", "127.9.0.1"), "progress", 20 << 10).Code, Ok)
        << "the farm of " << kept << " left no room for a first save";
    EXPECT_LE(kept, 5) << "one prefix's farm kept more than its part of 8 MiB";
    fmt::print("the farm kept {} saves of 250 KiB, of a bound of 8 MiB\n", kept);
}

/// A classmate who plays asks to be a player's friend; then a hundred free accounts from twenty networks of ten sites
/// ask too, as many as her requests hold: the classmate's request stays, and the crowd's push out their own.
TEST_F(StandingBounds, AHundredFreeAccountsLeaveAPlayersRequestInTheBox) {
    Configure(ManyNewAccounts);
    auto ann = From("127.0.0.1");
    ann.SignIn("device-of-ann");
    const auto request = [&](BareClient& sender) {
        Wire::SendFriendRequestReq asking;
        asking.set_user_id(ann.UserId);
        EXPECT_EQ(sender.Call(Rpc::SendFriendRequest, asking).status(), Wire::SendFriendRequestResp::Success);
    };
    const auto classmate = PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-the-classmate");
    auto fromSchool = GameOf(classmate, "127.0.0.9");
    request(fromSchool);

    for (int network = 0; network < 20; ++network) {
        for (int account = 0; account < 6; ++account) {
            auto stranger = From(fmt::format("127.5.{}.{}", network / 2, 1 + network % 2));
            stranger.SignIn(fmt::format("device-of-stranger-{}-{}", network, account));
            request(stranger);
        }
    }
    std::set<std::string> senders;
    const auto friends = ann.Call(Rpc::GetFriends);
    for (const auto& entry : friends.data().friends()) {
        if (entry.status() == Wire::FriendStatusIncomingRequest) {
            senders.insert(entry.player().user_id());
        }
    }
    EXPECT_EQ(senders.size(), 100u);
    EXPECT_TRUE(senders.contains(classmate.UserId)) << "the crowd pushed the classmate's request out";
}

/// A classmate who plays asks to be a player's friend; then 120 farmed accounts that played, ten from each of twelve
/// /48s of one /32 (the /24s of one /16 where there is no IPv6), ask too: the classmate's request stays, for the
/// farm's prefix holds the most of the requests of their level.
TEST_F(StandingBounds, AFarmOfPlayersLeavesAClassmatesRequestInTheBox) {
    // The farm waited the days that its prefixes' rises take, so that every one of its accounts stands as a player.
    Configure(fmt::format("{}prefix_rises=100000\n", ManyNewAccounts));
    auto ann = From("127.0.0.1");
    ann.SignIn("device-of-ann");
    Wire::SendFriendRequestReq asking;
    asking.set_user_id(ann.UserId);
    const auto classmate = PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-the-classmate");
    EXPECT_EQ(GameOf(classmate, "127.0.0.9").Call(Rpc::SendFriendRequest, asking).status(),
              Wire::SendFriendRequestResp::Success);
    const bool hasIpv6 = LoopbackIpv6::WhyNot().empty();
    for (int site = 0; site < 12; ++site) {
        for (int account = 0; account < 10; ++account) {
            const auto from = hasIpv6 ? LoopbackIpv6::OfOneNetwork(48, 10, 0x80 + site)[account]
                                      : fmt::format("127.21.{}.{}", site, account + 1);
            const auto farmed =
                PlayFrom(_server.Url(), _server.Key(), from, fmt::format("device-of-farmed-{}-{}", site, account));
            GameOf(farmed, from).Call(Rpc::SendFriendRequest, asking);
        }
    }
    std::set<std::string> senders;
    const auto friends = ann.Call(Rpc::GetFriends);
    for (const auto& entry : friends.data().friends()) {
        if (entry.status() == Wire::FriendStatusIncomingRequest) {
            senders.insert(entry.player().user_id());
        }
    }
    EXPECT_EQ(senders.size(), 100u);
    EXPECT_TRUE(senders.contains(classmate.UserId)) << "the farm pushed the classmate's request out";
}

} // namespace
} // namespace Corvel::Server
