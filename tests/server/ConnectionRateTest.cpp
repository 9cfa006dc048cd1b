// The door's rate of new connections by source network: who is refused at once while the door is pressed.

#include "server/http2/ConnectionRate.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Http2::ConnectionRate;
using Clock = ConnectionRate::Clock;

/// Sources that each open connections at their own pace, for a while, all told to one rate.
struct Opener {
    std::string Source;
    int PerSecond;
    int Taken = 0;
    int Refused = 0;
};

/// Runs them together for that many seconds, the door pressed or not, and counts only the last second.
void OpenTogether(ConnectionRate& rate, std::vector<Opener>& openers, ConnectionRate::Pressure pressure, int seconds,
                  Clock::time_point& now) {
    constexpr int Steps = 1000;
    for (int step = 0; step < seconds * Steps; ++step) {
        now += std::chrono::milliseconds(1000 / Steps);
        const bool counted = step >= (seconds - 1) * Steps;
        for (auto& opener : openers) {
            // Those due in this step, spread evenly over the second.
            const int due = (step + 1) * opener.PerSecond / Steps - step * opener.PerSecond / Steps;
            for (int each = 0; each < due; ++each) {
                const bool taken = rate.Take(opener.Source, pressure, now);
                if (counted) {
                    opener.Taken += taken;
                    opener.Refused += !taken;
                }
            }
        }
    }
}

/// Twenty addresses of one /24 that each open 500 connections a second are refused while the door is pressed, and
/// only then; a player's address beside them in that /24, and a network of players beside it, are let in throughout.
TEST(ConnectionRate, AFloodingNetworkIsRefusedWhilePressedAndItsQuietNeighboursAreNot) {
    ConnectionRate rate;
    auto now = Clock::now();
    std::vector<Opener> openers;
    for (int address = 1; address <= 20; ++address) {
        openers.push_back({fmt::format("198.51.100.{}", address), 500});
    }
    openers.push_back({"198.51.100.200", 1});
    openers.push_back({"203.0.113.7", 50});
    OpenTogether(rate, openers, ConnectionRate::Pressure::None, 2, now);
    for (const auto& opener : openers) {
        EXPECT_EQ(opener.Refused, 0) << opener.Source << " was refused while the door was not pressed";
    }
    for (auto& opener : openers) {
        opener.Taken = opener.Refused = 0;
    }
    OpenTogether(rate, openers, ConnectionRate::Pressure::Full, 2, now);
    for (std::size_t flooder = 0; flooder < 20; ++flooder) {
        EXPECT_EQ(openers[flooder].Taken, 0) << openers[flooder].Source;
    }
    EXPECT_EQ(openers[20].Refused, 0) << "the player beside the flood";
    EXPECT_EQ(openers[21].Refused, 0) << "the players' own network";
}

/// A door that falls behind takes a flood's connections only as fast as it manages, 60 a second from each of ten
/// addresses of one /24, which is within their shares of what it could take: they are refused all the same while it is
/// behind, as the network that fills its queue, and the player beside them never is.
TEST(ConnectionRate, ADoorThatFallsBehindRefusesTheNetworkThatFillsItsQueue) {
    const auto run = [](ConnectionRate::Pressure pressure) {
        ConnectionRate rate;
        auto now = Clock::now();
        std::vector<Opener> openers;
        for (int address = 1; address <= 10; ++address) {
            openers.push_back({fmt::format("198.51.100.{}", address), 60});
        }
        openers.push_back({"203.0.113.7", 20});
        OpenTogether(rate, openers, pressure, 3, now);
        return openers;
    };
    for (const auto& opener : run(ConnectionRate::Pressure::Full)) {
        EXPECT_EQ(opener.Refused, 0) << opener.Source << " was refused though the door kept up";
    }
    const auto behind = run(ConnectionRate::Pressure::Behind);
    int taken = 0;
    for (std::size_t flooder = 0; flooder < 10; ++flooder) {
        taken += behind[flooder].Taken;
    }
    EXPECT_LT(taken, 600 / 2) << "the flood that fills the queue";
    EXPECT_EQ(behind[10].Refused, 0) << "the player beside the flood";
}

/// IPv6: a /64 that floods is refused, a quiet /64 of its /56 and a quiet /56 of its /48 are not; a crowd of /64s that
/// each open as few as a player does is never refused for its rate, which the connections' bounds weigh instead.
TEST(ConnectionRate, IPv6SourcesAreWeighedByTheirSiteLineAndNetwork) {
    ConnectionRate rate;
    auto now = Clock::now();
    std::vector<Opener> openers = {{"2001:db8:1:100::/64", 2000},
                                   {"2001:db8:1:1ff::/64", 2},
                                   {"2001:db8:1:2200::/64", 2},
                                   {"2001:db8:9::/64", 20}};
    for (int line = 0; line < 200; ++line) {
        openers.push_back({fmt::format("2001:db8:1:{:x}00::/64", 0x30 + line), 1});
    }
    OpenTogether(rate, openers, ConnectionRate::Pressure::Full, 3, now);
    EXPECT_EQ(openers[0].Taken, 0) << "the flooding /64";
    for (std::size_t quiet = 1; quiet < openers.size(); ++quiet) {
        EXPECT_EQ(openers[quiet].Refused, 0) << openers[quiet].Source;
    }
}

/// Once a flood stops, its networks are forgotten as their counts fade, and a source that slowed down is let in again.
TEST(ConnectionRate, AFloodThatStopsIsForgottenAndAFlooderThatSlowsIsLetInAgain) {
    ConnectionRate rate;
    auto now = Clock::now();
    std::vector<Opener> flood;
    for (int address = 1; address <= 50; ++address) {
        flood.push_back({fmt::format("192.0.2.{}", address), 400});
    }
    OpenTogether(rate, flood, ConnectionRate::Pressure::Full, 2, now);
    EXPECT_GT(rate.Remembered(), 50u);
    now += 20s;
    EXPECT_TRUE(rate.Take("198.51.100.1", ConnectionRate::Pressure::Full, now));
    EXPECT_EQ(rate.Remembered(), 2u) << "only the newcomer and its network";
    std::vector<Opener> slowed = {{"192.0.2.1", 2}};
    OpenTogether(rate, slowed, ConnectionRate::Pressure::Full, 2, now);
    EXPECT_EQ(slowed[0].Refused, 0);
}

} // namespace
} // namespace Corvel::Server
