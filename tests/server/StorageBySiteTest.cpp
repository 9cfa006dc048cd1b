#include "server/ServerTest.h"
#include "server/support/ServerOfNetworks.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <fmt/format.h>

#include <string>

namespace Corvel::Server {
namespace {

using enum StatusCode;

using StorageBySite = ServerOfNetworks;

/// A crowd of new accounts made on one network's many addresses, each keeping as much as a new account may, until the
/// server takes no more of them: a newcomer from another network, and then one who plays there, still save, and one
/// more of the crowd's network is told what a full disk tells.
TEST_F(StorageBySite, OneNetworksCrowdOfNewAccountsLeavesOtherNewcomersRoomToSave) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure("storage_mb=8\nnew_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n");
    const auto save = [](const BareClient& player, std::string_view key, std::size_t bytes) {
        Wire::WriteStorageObjectsRequest request;
        auto& object = *request.add_objects();
        object.set_collection("PlayerData");
        object.set_key(std::string(key));
        object.set_value(std::string(bytes, 'x'));
        return player.Send(Rpc::WriteStorageObjects.Path, request.SerializeAsString());
    };
    const auto play = [&](const std::string& from, const std::string& device) {
        auto game = From(from);
        game.SignIn(device);
        Wire::OnSessionInitReq start;
        start.set_platform("android");
        game.Call(Rpc::OnSessionInit, start);
        return game;
    };

    int kept = 0;
    BareClient::Reply refused{Ok, {}};
    for (int account = 0; account < 40 && refused.Code == Ok; ++account) {
        // Played first, as a crowd that wants the players' share would.
        const auto member =
            play(fmt::format("127.6.0.{}", 1 + account % 200), fmt::format("device-of-crowd-{}", account));
        refused = save(member, "progress", 100);
        if (refused.Code == Ok) {
            member.Call(Rpc::GetAccount);
            refused = save(member, "fill", 250 << 10);
            kept += refused.Code == Ok;
        }
    }
    ASSERT_EQ(refused.Code, Unavailable) << "the crowd of " << kept << " never met a bound";
    EXPECT_THAT(refused.Body, testing::HasSubstr("The server's disk is full"));
    EXPECT_LE(kept, 5) << "one network's crowd kept more than its part of 8 MiB";

    const auto newcomer = play("127.7.0.1", "device-of-nia");
    EXPECT_EQ(save(newcomer, "progress", 250 << 10).Code, Ok) << "the crowd of " << kept << " filled the newcomers'";
    const auto another = play("127.8.0.1", "device-of-oda");
    ASSERT_EQ(save(another, "progress", 100).Code, Ok);
    another.Call(Rpc::GetAccount);
    EXPECT_EQ(save(another, "progress", 250 << 10).Code, Ok) << "the crowd of " << kept << " filled the players'";
    fmt::print("one network's crowd kept {} saves of 250 KiB, of a bound of 8 MiB\n", kept);
}

} // namespace
} // namespace Corvel::Server
