#include "server/ServerTest.h"
#include "server/core/Standing.h"
#include "server/support/CallingCrowd.h"
#include "server/support/ServerOfNetworks.h"
#include "server/support/SilentRelay.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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
    const auto play = [&](const std::string& device, const std::string& from = "127.0.0.1") {
        auto game = From(from);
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
        refused = Save(play(fmt::format("device-of-crowd-{}", account), fmt::format("127.6.{}.1", account)), "fill",
                       200 << 10);
        kept += refused.Code == Ok;
    }
    ASSERT_EQ(refused.Code, Unavailable) << "the crowd of " << kept << " never met the strangers' half";
    EXPECT_EQ(Save(mia, "progress", 200 << 10).Code, Ok) << "she was taken for a stranger";
    EXPECT_EQ(_server.Standings().OfAccount(mia.UserId), Standing::Level::None);
}

/// A stalled relay, strangers from many sites asking for codes, and a player who has played, signed in, asking for a
/// code to link her address: the standing remembers neither her nor her home, yet her code is on its way beside the
/// strangers' one.
TEST_F(StandingCarried, APlayerTheMemoryHasNoRoomForGetsHerCode) {
    SilentRelay relay;
    Configure(fmt::format("smtp_url=smtp://127.0.0.1:{}\nsmtp_from=codes@example.org\n", relay.Port()));
    const auto fay = PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-fay");
    FillWithRegulars(_server.Standings());
    ASSERT_EQ(_server.Standings().OfNetwork("127.0.0.9"), Standing::Level::None) << "the memory kept her home";

    constexpr int Strangers = 6;
    std::vector<BareClient> strangers;
    for (int site = 0; site < Strangers; ++site) {
        strangers.push_back(From(fmt::format("127.4.{}.1", site)));
    }
    auto home = From("127.0.0.9");
    home.UserId = fay.UserId;
    home.Token = fay.Token;
    home.Authorization = "Bearer " + fay.Token;
    std::vector<BareClient::Reply> replies(Strangers, BareClient::Reply{Ok, {}});
    BareClient::Reply hers{Ok, {}};
    {
        std::vector<std::jthread> askers;
        for (int index = 0; index < Strangers; ++index) {
            askers.emplace_back([&, index] {
                replies[index] = strangers[index].Send(
                    Rpc::AuthenticateEmailRequestCode.Path,
                    Wire::AuthenticateEmailRequestCodeRequest(Text("email:'new{}@example.org'", index))
                        .SerializeAsString());
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        askers.emplace_back([&] {
            hers = home.Send(Rpc::LinkEmailRequestCode.Path,
                             Wire::LinkEmailRequestCodeReq(Text("email:'fay@example.org'")).SerializeAsString());
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        relay.Close();
    }
    int onTheirWay = 0;
    for (const auto& reply : replies) {
        onTheirWay += reply.Reason == "mail-not-sent";
    }
    EXPECT_EQ(onTheirWay, 1) << "strangers hold one of the two";
    EXPECT_EQ(hers.Reason, "mail-not-sent") << "her code was refused as busy, as a stranger's";
}

} // namespace
} // namespace Corvel::Server
