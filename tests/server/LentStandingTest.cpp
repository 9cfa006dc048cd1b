// What a network's standing buys its connections before they sign in: a stranger earns it for his own lines with one
// free account that saved once, so it must buy no more than a household's connections, whatever he opens from there.

#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/CallingCrowd.h"
#include "server/support/Flood.h"
#include "server/support/HandshakeFlood.h"
#include "server/support/HonestPlayers.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"
#include "support/Sanitizers.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Each attack comes from networks of no standing, and then from networks where the stranger's free accounts first
/// saved once and started a session, as a game does at its first start.
struct Stranger {
    const char* Name;
    bool Played;
};
constexpr Stranger Strangers[] = {{"networks of no standing", false}, {"networks free accounts played from", true}};

/// Newcomers at the title screen, each from a network of its own that nobody played from, asking for an Echo every
/// 100 ms as the title screen does: how many of their calls were answered, and how often they were dropped.
struct Newcomers {
    int Served = 0;
    int Calls = 0;
    int Dropped = 0;
};
Newcomers AtTheTitleScreen(int port, int count, std::chrono::seconds during) {
    std::vector<std::unique_ptr<RawCaller>> newcomers;
    for (int newcomer = 0; newcomer < count; ++newcomer) {
        newcomers.push_back(std::make_unique<RawCaller>(port, fmt::format("127.12.{}.1", newcomer)));
    }
    const RawCall echo{std::string(Rpc::Echo.Path), "", google::protobuf::Empty().SerializeAsString()};
    Newcomers seen;
    for (const auto until = Clock::now() + during; Clock::now() < until;) {
        for (auto& newcomer : newcomers) {
            seen.Served += newcomer->Call(echo);
            ++seen.Calls;
        }
        std::this_thread::sleep_for(100ms);
    }
    for (const auto& newcomer : newcomers) {
        seen.Dropped += newcomer->Dropped();
    }
    return seen;
}

/// A stranger signs in one free device account from each of his four addresses, saves once and starts a session, so
/// that the server counts a day of play: his addresses are networks of standing. From them, connections that never
/// sign in fill a port of 40 and open again as soon as they are ended. Newcomers at the title screen beside them are
/// served and never dropped, as they are beside the same crowd from addresses of no standing.
TEST(ServerLentStanding, ACrowdFromTheLinesOfOneFreeAccountThatSavedOnceDropsNoNewcomer) {
    constexpr int Bound = 40;
    constexpr int Lines = 4;
    for (const auto& each : Strangers) {
        SCOPED_TRACE(each.Name);
        TestServer server;
        server.Stop();
        std::ofstream(server.DataFolder() / "server.conf", std::ios::app) << fmt::format("max_connections={}\n", Bound);
        server.Start();
        const int port = PortOf(server.Url());
        std::vector<std::string> lines;
        for (int line = 0; line < Lines; ++line) {
            lines.push_back(fmt::format("127.13.0.{}", line + 1));
            if (each.Played) {
                PlayFrom(server.Url(), server.Key(), lines.back(), "device-of-the-stranger");
            }
        }
        std::vector<std::string> from;
        for (int connection = 0; connection < Bound + 20; ++connection) {
            from.push_back(lines[connection % Lines]);
        }
        const RawCall echo{std::string(Rpc::Echo.Path), "", google::protobuf::Empty().SerializeAsString()};
        const CallingCrowd crowd(from, port, echo, 1s);
        ASSERT_TRUE(crowd.AwaitHeld(Bound - 8, 20)) << crowd.Held();
        const auto seen = AtTheTitleScreen(port, 4, 4s);
        fmt::print("{}: newcomers served {} of {} calls, dropped {} times; the crowd ended {} times\n", each.Name,
                   seen.Served, seen.Calls, seen.Dropped, crowd.Ended());
        EXPECT_EQ(seen.Dropped, 0);
        EXPECT_EQ(seen.Served, seen.Calls);
    }
}

/// Twelve addresses of networks of their own open TLS connections 500 a second each, each with its Echo, the server at
/// max_connections; from each, first, one of three free accounts saved once and started a session. A player's connects
/// and sign-ins beside them are as quick as beside the same flood from networks of no standing, which the door refuses
/// for their rate: what the stranger's accounts lend his networks does not let them open connections faster.
TEST(ServerLentStanding, AHandshakeFloodFromTheLinesOfFreeAccountsThatSavedOnceIsRefusedForItsRate) {
    constexpr int Networks = 12;
    for (const auto& each : Strangers) {
        SCOPED_TRACE(each.Name);
        const ServedProcess served({}, {}, "max_connections=1000\n");
        const int port = served.Port();
        std::vector<std::string> from;
        for (int network = 0; network < Networks; ++network) {
            from.push_back(fmt::format("127.{}.0.1", 140 + network));
            if (each.Played) {
                PlayFrom(served.Process.Url, served.Process.Key, from.back(),
                         fmt::format("device-of-the-stranger-{}", network / 4));
            }
        }
        const BareClient ann(served.Process.Url, served.Process.Key);
        Wire::AuthenticateDeviceRequest signIn;
        signIn.mutable_account()->set_id("device-of-ann");
        ASSERT_EQ(ann.Try(Rpc::AuthenticateDevice, signIn), StatusCode::Ok);
        HandshakeFlood flood(from, port, 500, HandshakeFlood::Kind::Calls);
        ASSERT_TRUE(Eventually([&] { return flood.Ended() > 0 || flood.Failed() > 0; }, 30s))
            << "the flood never reached max_connections";
        const auto player = TimeAPlayer(port, ann, "device-of-ann", 6s);
        fmt::print("{}: the flood {} secured, {} refused or failed, {} ended; the player's connect p50 {:.1f} ms, p99 "
                   "{:.1f} ms, {} failed; sign-in p99 {:.1f} ms, {} of {} failed\n",
                   each.Name, flood.Secured(), flood.Failed(), flood.Ended(), Percentile(player.Connects, 50),
                   Percentile(player.Connects, 99), player.ConnectsFailed, Percentile(player.SignIns, 99),
                   player.SignInsFailed, player.SignIns.size());
        EXPECT_EQ(player.ConnectsFailed, 0);
        EXPECT_EQ(player.SignInsFailed, 0);
        EXPECT_LT(Percentile(player.Connects, 99), UnderSanitizers ? 3000 : 1000);
        EXPECT_LT(Percentile(player.SignIns, 99), UnderSanitizers ? 1500 : 500);
    }
}

/// 24 addresses guess passwords at addresses with no account, four tries at once each; from each, first, one of six
/// free accounts saved once and started a session. A newcomer who made her account on her own network a moment ago
/// signs in by password with her device's token every 0.3 s beside them, and gets in each time, as she does beside
/// the same guessers from networks of no standing.
TEST(ServerLentStanding, GuessersFromTheLinesOfFreeAccountsThatSavedOnceLeaveANewcomerHerTurnAtTheHash) {
    constexpr int Addresses = 24;
    constexpr int AtOnce = 4;
    for (const auto& each : Strangers) {
        SCOPED_TRACE(each.Name);
        const TestServer server;
        const OtherNetwork home(server.Url(), "127.0.0.3");
        const BareClient newcomer(home.Url(), server.Key());
        {
            BareClient device(home.Url(), server.Key());
            device.SignIn("device-of-the-newcomer");
            server.LinkAddress(device, "newcomer@example.org", "her own password");
        }
        std::string token;
        {
            Wire::Session session;
            const auto first = SignInByPassword(newcomer, "newcomer@example.org", "her own password");
            ASSERT_TRUE(first.Code == StatusCode::Ok && session.ParseFromString(first.Body)) << first.Body;
            token = session.device_token();
        }
        std::vector<std::unique_ptr<OtherNetwork>> networks;
        std::vector<std::unique_ptr<BareClient>> guessers;
        for (int address = 0; address < Addresses; ++address) {
            const auto from = fmt::format("127.0.2.{}", address + 1);
            if (each.Played) {
                PlayFrom(server.Url(), server.Key(), from, fmt::format("device-of-the-guesser-{}", address / 4));
            }
            const auto& relay = *networks.emplace_back(std::make_unique<OtherNetwork>(server.Url(), from));
            for (int at = 0; at < AtOnce; ++at) {
                guessers.push_back(std::make_unique<BareClient>(relay.Url(), server.Key()));
            }
        }
        std::atomic<bool> stop = false;
        std::atomic<int> guesses = 0;
        std::vector<std::jthread> threads;
        for (std::size_t guesser = 0; guesser < guessers.size(); ++guesser) {
            threads.emplace_back([&, guesser] {
                for (int guess = 0; !stop; ++guess) {
                    SignInByPassword(*guessers[guesser], fmt::format("nobody{}-{}@example.org", guesser, guess),
                                     "a guess");
                    ++guesses;
                }
            });
        }
        std::this_thread::sleep_for(1s);
        int tries = 0;
        int in = 0;
        std::map<std::string, int> refused;
        for (const auto until = Clock::now() + 8s; Clock::now() < until; ++tries) {
            const auto next = Clock::now() + 300ms;
            Wire::Session session;
            const auto reply = SignInByPassword(newcomer, "newcomer@example.org", "her own password", token);
            if (reply.Code == StatusCode::Ok && session.ParseFromString(reply.Body)) {
                token = session.device_token();
                ++in;
            } else {
                ++refused[reply.Reason + ": " + reply.Body];
            }
            std::this_thread::sleep_until(next);
        }
        stop = true;
        threads.clear();
        fmt::print("{}: the newcomer got in {} of {} times beside {} guesses\n", each.Name, in, tries, guesses.load());
        for (const auto& [why, times] : refused) {
            fmt::print("  refused {} times: {}\n", times, why);
        }
        EXPECT_EQ(in, tries);
    }
}

} // namespace
} // namespace Corvel::Server
