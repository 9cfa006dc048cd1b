#include "server/ServerTest.h"
#include "server/support/CallingCrowd.h"
#include "server/support/OtherNetwork.h"
#include "server/support/SilentRelay.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using enum StatusCode;

/// A server listening on every address, reached from other networks as the players and crowds of these tests are.
class StandingBounds : public testing::Test {
protected:
    void Configure(std::string_view settings) {
        _server.Stop();
        std::ofstream(_server.DataFolder() / "server.conf", std::ios::app) << settings;
        _server.ListenOnEveryAddress();
        _server.Start();
    }

    /// A game's client whose calls come from that address.
    BareClient From(const std::string& address) {
        const auto& network =
            *_networks.try_emplace(address, std::make_unique<OtherNetwork>(_server.Url(), address)).first->second;
        return {network.Url(), _server.Key()};
    }

    TestServer _server;
    std::map<std::string, std::unique_ptr<OtherNetwork>> _networks;
};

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

} // namespace
} // namespace Corvel::Server
