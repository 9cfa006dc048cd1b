#include "server/ServerTest.h"
#include "server/support/CallingCrowd.h"
#include "server/support/ServerOfNetworks.h"
#include "server/support/SilentRelay.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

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

using StandingBounds = ServerOfNetworks;

/// A stalled relay, and strangers from many sites asking for codes to addresses of their own: they hold one of the
/// relay's two at most, and a player of standing's code, asked for from her home, is on its way beside theirs.
TEST_F(StandingBounds, StrangersAskingForCodesLeaveAPlayerOfStandingHerWayToTheRelay) {
    SilentRelay relay;
    Configure(fmt::format("smtp_url=smtp://127.0.0.1:{}\nsmtp_from=codes@example.org\n", relay.Port()));
    PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-fay");
    constexpr int Strangers = 6;
    std::vector<BareClient> strangers;
    for (int site = 0; site < Strangers; ++site) {
        strangers.push_back(From(fmt::format("127.4.{}.1", site)));
    }
    const auto home = From("127.0.0.9");
    const auto ask = [](const BareClient& client, const std::string& address) {
        return client.Send(Rpc::AuthenticateEmailRequestCode.Path,
                           Wire::AuthenticateEmailRequestCodeRequest(Text("email:'{}'", address)).SerializeAsString());
    };
    std::vector<BareClient::Reply> replies(Strangers);
    BareClient::Reply hers;
    {
        std::vector<std::jthread> askers;
        for (int index = 0; index < Strangers; ++index) {
            askers.emplace_back(
                [&, index] { replies[index] = ask(strangers[index], fmt::format("new{}@example.org", index)); });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        askers.emplace_back([&] { hers = ask(home, "fay@example.org"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        relay.Close();
    }
    int onTheirWay = 0;
    for (const auto& reply : replies) {
        onTheirWay += reply.Reason == "mail-not-sent";
    }
    EXPECT_EQ(onTheirWay, 1) << "strangers hold one of the two";
    EXPECT_EQ(hers.Reason, "mail-not-sent") << "her code was refused as busy, behind the strangers'";
}

/// A crowd of new accounts, each keeping as much as an account may in its first day, until the server takes no more:
/// a regular player still saves, and the crowd was told what a full disk tells.
TEST_F(StandingBounds, ACrowdOfNewAccountsLeavesTheRegularsRoomToSave) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure("storage_mb=4\nnew_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n");
    const auto save = [](const BareClient& player, std::string_view key, std::size_t bytes) {
        Wire::WriteStorageObjectsRequest request;
        auto& object = *request.add_objects();
        object.set_collection("PlayerData");
        object.set_key(std::string(key));
        object.set_value(std::string(bytes, 'x'));
        return player.Send(Rpc::WriteStorageObjects.Path, request.SerializeAsString());
    };
    const auto play = [&](const std::string& device) {
        auto game = From("127.0.0.1");
        game.SignIn(device);
        Wire::OnSessionInitReq start;
        start.set_platform("android");
        game.Call(Rpc::OnSessionInit, start);
        return game;
    };
    // She played yesterday and today, and keeps her save.
    EXPECT_EQ(save(play("device-of-rhea"), "progress", 1000).Code, Ok);
    _server.Advance(24 * 60 * 60);
    const auto rhea = play("device-of-rhea");
    rhea.Call(Rpc::GetAccount);

    int kept = 0;
    BareClient::Reply refused;
    for (int account = 0; account < 40; ++account) {
        const auto reply = save(play(fmt::format("device-of-crowd-{}", account)), "fill", 200 << 10);
        if (reply.Code != Ok) {
            refused = reply;
            break;
        }
        ++kept;
    }
    EXPECT_EQ(refused.Code, Unavailable) << "the crowd of " << kept << " never met the bound";
    EXPECT_THAT(refused.Body, testing::HasSubstr("The server's disk is full"));
    EXPECT_EQ(save(rhea, "progress", 1 << 20).Code, Ok) << "the crowd of " << kept << " filled the whole";
    fmt::print("the crowd kept {} saves of 200 KiB, of a bound of 4 MiB\n", kept);
}

/// A classmate who plays asks to be a player's friend; then a hundred free accounts from twenty networks of ten sites
/// ask too, as many as her requests hold: the classmate's request stays, and the crowd's push out their own.
TEST_F(StandingBounds, AHundredFreeAccountsLeaveAPlayersRequestInTheBox) {
    Configure("new_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n");
    auto ann = From("127.0.0.1");
    ann.SignIn("device-of-ann");
    const auto request = [&](BareClient& sender) {
        Wire::SendFriendRequestReq asking;
        asking.set_user_id(ann.UserId);
        EXPECT_EQ(sender.Call(Rpc::SendFriendRequest, asking).status(), Wire::SendFriendRequestResp::Success);
    };
    const auto classmate = PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-the-classmate");
    auto fromSchool = From("127.0.0.9");
    fromSchool.UserId = classmate.UserId;
    fromSchool.Token = classmate.Token;
    fromSchool.Authorization = "Bearer " + classmate.Token;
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

} // namespace
} // namespace Corvel::Server
