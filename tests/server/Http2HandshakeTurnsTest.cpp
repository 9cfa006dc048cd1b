// A player's calls beside more handshakes than the loops can make: her connection is served first.

#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/HandshakeFlood.h"
#include "support/Sanitizers.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A server on two cores, and so on two loops, which a flood of handshakes keeps busy.
std::unique_ptr<ServedProcess> ServedOnTwoCores() {
    cpu_set_t before;
    sched_getaffinity(0, sizeof(before), &before);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int core = 0, found = 0; core < CPU_SETSIZE && found < 2; ++core) {
        if (CPU_ISSET(core, &before)) {
            CPU_SET(core, &two);
            ++found;
        }
    }
    // The process that this thread starts has its cores.
    sched_setaffinity(0, sizeof(two), &two);
    auto served = std::make_unique<ServedProcess>();
    sched_setaffinity(0, sizeof(before), &before);
    return served;
}

/// Twenty addresses open 400 TLS connections a second each, each calling once, far more handshakes than two loops
/// make: a player's calls on the connection that she has wait for none of them, only for the loop's turn, whose
/// handshakes take a few milliseconds.
TEST(ServerHandshakeTurns, APlayersCallsGoBeforeTheHandshakesThatWait) {
    const auto served = ServedOnTwoCores();
    const BareClient player(served->Process.Url, served->Process.Key);
    ASSERT_EQ(player.Try(Rpc::Echo), StatusCode::Ok);
    std::vector<double> took;
    int failed = 0;
    int secured = 0;
    {
        HandshakeFlood crowd(FloodAddresses(20), served->Port(), 400, HandshakeFlood::Kind::Calls);
        std::this_thread::sleep_for(1s);
        for (const auto until = Clock::now() + 4s; Clock::now() < until;) {
            const auto start = Clock::now();
            failed += player.Try(Rpc::Echo) != StatusCode::Ok;
            took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(10ms);
        }
        secured = crowd.Secured();
    }
    std::ranges::sort(took);
    const double p50 = took[took.size() / 2];
    const double p99 = took[took.size() * 99 / 100];
    fmt::print("beside {} handshakes on two loops: the player's {} calls took {:.1f} ms at p50, {:.1f} at p99\n",
               secured, took.size(), p50, p99);
    EXPECT_EQ(failed, 0);
    // The sanitizers slow the crowd's own handshakes more than the server's.
    EXPECT_GT(secured, UnderSanitizers ? 20 : 200);
    // Behind the handshakes half her calls took seconds; a loaded machine's scheduler may hold a few of them up.
    if (!UnderSanitizers) {
        EXPECT_LT(p50, 150);
    }
}

} // namespace
} // namespace Corvel::Server
