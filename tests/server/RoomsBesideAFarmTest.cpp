#include "server/support/LoopbackIpv6.h"
#include "server/support/RoomFarm.h"

#include <gtest/gtest.h>

namespace Corvel::Server {
namespace {

/// A farm of accounts that each played once, two room connections each from every /64 of a few /48s, asks for more
/// than a server of 256 open files leaves the rooms and comes straight back each time one of its connections ends:
/// what it does not hold is refused at once, weighed with what it holds, and turns over nothing of what the rooms hold;
/// players whose hello comes late, as over a slow link, each sign in beside it in place of one of the farm's.
TEST(RoomsBesideAFarm, AFarmsReturningConnectionsAreRefusedAndEveryPlayerSignsIn) {
    if (const auto whyNot = LoopbackIpv6::WhyNot(); !whyNot.empty()) {
        GTEST_SKIP() << "No IPv6 sources: " << whyNot;
    }
    const auto seen = RoomsBesideAFarm({.Accounts = 80,
                                        .Sites = 8,
                                        .OpenFiles = "256",
                                        .AtTheBackend = false,
                                        .Players = 6,
                                        .Late = std::chrono::milliseconds(300)});
    // A reserve of 32 of the open files, and half of the rest for the rooms.
    EXPECT_GE(seen.FarmHeld, (256 - 32) / 2 - 4) << "the farm held the rooms";
    EXPECT_LT(seen.FarmTurnover, 0.5) << "the farm's returning connections took the places of its own; server CPU "
                                      << seen.ServerCpu;
    EXPECT_EQ(seen.SignedIn, seen.Players) << "slowest " << seen.SlowestMs << " ms";
    EXPECT_GT(seen.FarmEnded, 0) << "the players took no place of the farm's";
}

} // namespace
} // namespace Corvel::Server
