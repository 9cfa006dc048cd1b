#include "server/core/WhoGivesWay.h"

#include "server/support/BareClient.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"
#include "wire/Rpc.h"
#include "wire/session.pb.h"

#include <gmock/gmock.h>
#include <google/protobuf/empty.pb.h>

namespace Corvel::Server {
namespace {

using Progress = WhoGivesWay::Progress;
using Clock = WhoGivesWay::Clock;

/// The source that holds most gives way first, and of its connections the one that has done least, idle longest.
TEST(WhoGivesWay, TheConnectionThatHasDoneLeastOfTheSourceThatHoldsMostGivesWay) {
    const auto start = Clock::now();
    const auto at = [start](int second) { return start + std::chrono::seconds(second); };
    WhoGivesWay ways;
    // A stranger's three: one secured, two silent; a player's two, signed in and secured.
    ways.Add(1, "stranger", at(0));
    ways.Add(2, "stranger", at(1));
    ways.Add(3, "stranger", at(2));
    ways.Reached(1, Progress::Secured);
    ways.Add(10, "player", at(0));
    ways.Add(11, "player", at(3));
    ways.Reached(10, Progress::SignedIn);
    ways.Reached(11, Progress::Secured);
    ways.Reached(11, Progress::Connected); // never back
    EXPECT_EQ(ways.Total(), 5);
    EXPECT_EQ(ways.HeldBy("stranger"), 3);
    // The silent ones, the longest idle first; then the secured one, now that both hold two.
    EXPECT_EQ(ways.TakeOut(), 2u);
    EXPECT_EQ(ways.HeldBy("stranger"), 2);
    ways.Active(3, at(0));
    ways.Active(3, at(5));
    EXPECT_EQ(ways.TakeOutOf("stranger"), 3u);
    // Two more of the stranger's go first; then the player holds most, and gives his least, the one not signed in.
    ways.Add(4, "stranger", at(6));
    ways.Add(5, "stranger", at(7));
    ways.Add(6, "stranger", at(8));
    EXPECT_EQ(ways.TakeOut(), 4u);
    EXPECT_EQ(ways.TakeOut(), 5u);
    ways.Remove(6);
    EXPECT_EQ(ways.TakeOut(), 11u);
    EXPECT_EQ(ways.TakeOutOf("player"), 10u);
    EXPECT_EQ(ways.TakeOut(), 1u);
    EXPECT_EQ(ways.TakeOut(), std::nullopt);
    EXPECT_EQ(ways.TakeOutOf("player"), std::nullopt);
    EXPECT_EQ(ways.Total(), 0);
}

/// The server's ports listen on every address, so that the tests reach them from other loopback networks: IPv4 and
/// the IPv6 prefix routed to loopback, whose sources the server sees as they are.
TEST(ServerGivingWay, TheServerSeesEachLoopbackSourceAsItIs) {
    if (const auto& whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    TestServer server;
    server.Stop();
    server.ListenOnEveryAddress();
    server.Start();
    const auto last = LoopbackIpv6::LastOf(48, 3);
    EXPECT_EQ(last, "fdc7:5c0e:3:ffff::1");
    EXPECT_EQ(LoopbackIpv6::OfOneNetwork(56, 2, 0x0301),
              (std::vector<std::string>{"fdc7:5c0e:3:100::1", "fdc7:5c0e:3:101::1"}));
    for (const auto& [from, seen] : std::vector<std::pair<std::string, std::string>>{
             {last, "ipv6:[fdc7:5c0e:3:ffff::1]:"}, {"127.0.9.1", "ipv6:[::ffff:127.0.9.1]:"}}) {
        const OtherNetwork network(server.Url(), from);
        const auto echoed = BareClient(network.Url(), server.Key()).Call(Rpc::Echo);
        ASSERT_EQ(echoed.ips_size(), 1);
        EXPECT_THAT(echoed.ips(0), testing::StartsWith(seen));
    }
}

} // namespace
} // namespace Corvel::Server
