#include "server/ServerTest.h"
#include "server/core/Standing.h"
#include "server/support/CallingCrowd.h"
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

using StandingCarried = ServerOfNetworks;

/// The standing's memory full of regulars from networks of their own: it has no room for another player, so the
/// bounds must take her at the level her session was checked at, not as a stranger it does not remember.
void FillWithRegulars(Standing& standing) {
    for (std::size_t index = 0; index < Standing::MostAccounts; ++index) {
        standing.Verified(fmt::format("regular-{}", index),
                          fmt::format("10.{}.{}.{}", index >> 16, (index >> 8) & 255, index & 255),
                          [] { return Standing::Level::Regular; });
    }
}

BareClient::Reply Save(const BareClient& player, std::string_view key, std::size_t bytes) {
    Wire::WriteStorageObjectsRequest request;
    auto& object = *request.add_objects();
    object.set_collection("PlayerData");
    object.set_key(std::string(key));
    object.set_value(std::string(bytes, 'x'));
    return player.Send(Rpc::WriteStorageObjects.Path, request.SerializeAsString());
}

/// A player who has saved and played today stands above the strangers' half of `storage_mb`: a crowd of fresh
/// accounts that fills that half leaves her room to save, though the standing remembers 100,000 regulars and not her.
TEST_F(StandingCarried, APlayerTheMemoryHasNoRoomForStillSavesInHerShare) {
    if (TestPostgres::IsChosen()) {
        GTEST_SKIP() << "A PostgreSQL database's own files take more than a bound this small before anyone writes";
    }
    Configure("storage_mb=4\nnew_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n");
    const auto play = [&](const std::string& device) {
        auto game = From("127.0.0.1");
        game.SignIn(device);
        Wire::OnSessionInitReq start;
        start.set_platform("android");
        game.Call(Rpc::OnSessionInit, start);
        return game;
    };
    const auto mia = play("device-of-mia");
    ASSERT_EQ(Save(mia, "progress", 1000).Code, Ok);
    mia.Call(Rpc::GetAccount);
    ASSERT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::Played);

    FillWithRegulars(_server.Standings());
    ASSERT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::None) << "the memory kept her";

    int kept = 0;
    BareClient::Reply refused{Ok, {}};
    for (int account = 0; account < 40 && refused.Code == Ok; ++account) {
        refused = Save(play(fmt::format("device-of-crowd-{}", account)), "fill", 200 << 10);
        kept += refused.Code == Ok;
    }
    ASSERT_EQ(refused.Code, Unavailable) << "the crowd of " << kept << " never met the strangers' half";
    EXPECT_EQ(Save(mia, "progress", 200 << 10).Code, Ok) << "she was taken for a stranger";
    EXPECT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::None);
}

} // namespace
} // namespace Corvel::Server
