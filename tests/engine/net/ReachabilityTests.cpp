#include "engine/net/Reachability.h"
#include "engine/platform/desktop/NetworkMonitor.h"
#include "engine/runtime/Log.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
namespace {

class ReachabilityTest : public EngineTest {
protected:
    ReachabilityTest() { Reachability::FollowDesktop(); }
    ~ReachabilityTest() override { Reachability::FollowDesktop(false); }
};

TEST_F(ReachabilityTest, AServerOnThisMachineIsReachableUntilItStopsAnswering) {
    for (const char* url : {"http://127.0.0.1:7350", "http://localhost:80/", "http://[::1]:7350"}) {
        Reachability::SetServiceAddress(url);
        EXPECT_TRUE(Reachability::IsOnline()) << url;
    }
    Reachability::ReportServiceUnreachable();
    EXPECT_FALSE(Reachability::IsOnline());
    Reachability::ReportServiceAnswered();
    EXPECT_TRUE(Reachability::IsOnline());
}

TEST_F(ReachabilityTest, AServerElsewhereIsAsReachableAsTheNetwork) {
    Reachability::SetServiceAddress("https://play.corvel.example:443");
    EXPECT_EQ(Reachability::IsOnline(), NetworkMonitor::IsNetworkAvailable());
    Reachability::ReportServiceUnreachable();
    EXPECT_FALSE(Reachability::IsOnline());
    // A test's or the debug menu's choice stands above both.
    Reachability::SetOnline(true);
    EXPECT_TRUE(Reachability::IsOnline());
}

// A friend's server that had stopped used to take the network with it, and the no-internet gate then stopped every
// match, those that need no server among them.
// A server that stopped answering, with the network there, used to be logged as a network that is not reachable.
TEST_F(ReachabilityTest, AServerThatStopsAnsweringTakesNoNetworkAway) {
    std::vector<std::string> said;
    const Log::Listener listener([&said](LogType, std::string_view message) { said.emplace_back(message); });
    Reachability::SetServiceAddress("http://127.0.0.1:7349");
    ASSERT_TRUE(Reachability::IsOnline());
    Reachability::ReportServiceUnreachable();
    EXPECT_FALSE(Reachability::IsOnline());
    EXPECT_TRUE(Reachability::HasNetwork());
    EXPECT_THAT(said, testing::Contains("The server does not answer; the game plays offline"));
    EXPECT_THAT(said, testing::Not(testing::Contains(testing::HasSubstr("network is not reachable"))));
    Reachability::SetServiceAddress("https://play.corvel.example:443");
    Reachability::ReportServiceUnreachable();
    EXPECT_FALSE(Reachability::IsOnline());
    EXPECT_EQ(Reachability::HasNetwork(), NetworkMonitor::IsNetworkAvailable());
    Reachability::SetOnline(false);
    EXPECT_FALSE(Reachability::HasNetwork());
}

TEST(Reachability, TestEquipmentThatFollowsNeitherCountsAsOnline) {
    Reachability::ReportServiceUnreachable();
    EXPECT_TRUE(Reachability::IsOnline());
    EXPECT_TRUE(Reachability::HasNetwork());
    Reachability::ReportServiceAnswered();
}

} // namespace
} // namespace Corvel
