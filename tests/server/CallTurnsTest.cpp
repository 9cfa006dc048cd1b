#include "server/http2/CallQueue.h"
#include "server/support/CallingCrowd.h"
#include "server/support/HonestPlayers.h"
#include "server/support/TestServer.h"
#include "wire/Rpc.h"
#include "wire/profile.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

/// The times of a player's calls, one after another, for that long: in milliseconds.
std::vector<double> Timed(RawCaller& player, const RawCall& call, std::chrono::seconds during, int* failed) {
    std::vector<double> times;
    for (const auto until = Clock::now() + during; Clock::now() < until;) {
        const auto started = Clock::now();
        if (!player.Call(call)) {
            ++*failed;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return times;
}

/// How long the long form runs (tools/attack-server); the short form's few seconds when unset.
std::chrono::seconds AttackTime(std::chrono::seconds shortForm) {
    const char* seconds = std::getenv("CORVEL_ATTACK_SECONDS");
    return std::max(shortForm, std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 0));
}

/// Calls go to the workers by their connections' standing first, the highest first, and only then by the asker with
/// fewest in hand: however many sources a crowd of strangers calls from, a player's call waits behind none. A quarter
/// of the turns go to the least standing that waits, so that a crowd of standing never shuts newcomers out.
TEST(CallQueue, CallsOfStandingGoBeforeACrowdOfStrangersOfAnyNumberOfSources) {
    using Level = Standing::Level;
    static_assert(Http2::CallQueue::LeastStandingTurn == 4);
    Http2::CallQueue queue(3, 5);
    const auto push = [&](std::string source, Level level, Lane lane = Lane::Quick) {
        return queue.Push({.Source = std::move(source), .InLane = lane, .Level = level});
    };
    const auto pop = [&](Lane lane = Lane::Quick) { return queue.Pop(lane)->Source; };
    for (int source = 0; source < 100; ++source) {
        ASSERT_TRUE(push(fmt::format("stranger-{}", source), Level::None));
    }
    ASSERT_TRUE(push("player", Level::Played));
    ASSERT_TRUE(push("regular", Level::Regular));
    ASSERT_TRUE(push("player", Level::Played, Lane::Slow));
    EXPECT_EQ(pop(), "regular");
    EXPECT_EQ(pop(), "player");
    EXPECT_EQ(pop(), "stranger-0") << "strangers among themselves, in their turn";
    EXPECT_EQ(pop(Lane::Slow), "player") << "each lane by itself";

    // Regulars who call without end take three turns of four; the strangers the fourth.
    for (int source = 0; source < 30; ++source) {
        ASSERT_TRUE(push(fmt::format("regular-{}", source), Level::Regular));
    }
    std::vector<std::string> taken;
    for (int turn = 0; turn < 8; ++turn) {
        taken.push_back(pop());
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"stranger-1", "regular-0", "regular-1", "regular-2", "stranger-2",
                                               "regular-3", "regular-4", "regular-5"}));

    // A source that calls at two standings, as a home line's game before and after its sign-in, counts its calls in
    // hand as one.
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(push("home", Level::None));
    }
    ASSERT_TRUE(push("home", Level::Played));
    EXPECT_TRUE(queue.IsFull("home"));
    queue.Close();
    EXPECT_EQ(queue.Pop(Lane::Quick), std::nullopt);
}

/// An account's calls wait their turn as one asker's, from however many sources its connections come: a player of as
/// much standing goes before the account's second call, while each source is bounded over all its askers.
TEST(CallQueue, AnAccountsCallsFromManySourcesWaitAsOne) {
    using Level = Standing::Level;
    Http2::CallQueue queue(3, 5);
    for (int source = 0; source < 50; ++source) {
        ASSERT_TRUE(queue.Push({.Source = fmt::format("crowd-{}", source), .Asker = "free", .Level = Level::Played}));
    }
    ASSERT_TRUE(queue.Push({.Source = "home", .Asker = "ann", .Level = Level::Played}));
    EXPECT_EQ(queue.Pop(Lane::Quick)->Asker, "ann");
    EXPECT_EQ(queue.Pop(Lane::Quick)->Source, "crowd-0");
    queue.Done("home", "ann");
    queue.Done("crowd-0", "free");
    // A source's bound counts every asker behind it.
    for (const auto* asker : {"ann", "bob", ""}) {
        ASSERT_TRUE(queue.Push({.Source = "school", .Asker = asker}));
    }
    EXPECT_TRUE(queue.IsFull("school"));
    EXPECT_FALSE(queue.IsFull("crowd-1"));
    queue.Close();
}

/// A crowd that shares one free account's session calls, from each of hundreds of addresses, for as many players'
/// profiles as a call may ask, over and over: each call takes a worker for a while, and costs the crowd nothing. A
/// player who has played here, calling beside it, waits for a worker no longer than a moment, where the crowd's own
/// calls wait their turn among themselves; so too when the crowd's account has saved and played once, as hers has,
/// since an account's connections weigh as one.
TEST(ServerCallTurns, APlayersCallsWaitBehindNoCrowdOfStrangersCalls) {
    TestServer server;
    server.Stop();
    server.ListenOnEveryAddress();
    server.Start();
    const int port = PortOf(server.Url());
    const std::string empty = google::protobuf::Empty().SerializeAsString();
    const auto played = PlayFrom(server.Url(), server.Key(), "127.8.0.1", "device-of-the-player");
    RawCaller player(port, "127.8.0.1");
    const RawCall own{std::string(Rpc::GetAccount.Path), "Bearer " + played.Token, empty};
    int failed = 0;
    const auto alone = Timed(player, own, std::chrono::seconds(1), &failed);
    // The short form keeps the crowd's time short, since it takes every worker, and only the crowd whose account has
    // played as hers has: the workers' tests show the fresh account's crowd waiting behind her.
    const auto during = AttackTime(std::chrono::seconds(2));
    const bool longForm = during > std::chrono::seconds(2);
    const int sources = longForm ? 1'024 : 256;
    std::vector<std::string> from;
    for (int source = 0; source < sources; ++source) {
        from.push_back(fmt::format("127.30.{}.{}", source / 200, 1 + source % 200));
    }
    for (const bool hasPlayed : longForm ? std::vector{false, true} : std::vector{true}) {
        SCOPED_TRACE(hasPlayed ? "the crowd's account has played" : "a fresh account's crowd");
        PlayedAccount crowdAccount;
        if (hasPlayed) {
            crowdAccount = PlayFrom(server.Url(), server.Key(), "127.31.0.1", "device-of-the-playing-crowd");
        } else {
            const auto fresh = server.SignInDevice("device-of-the-crowd");
            crowdAccount = {fresh.UserId, fresh.Token};
        }
        Wire::GetPlayerProfilesReq many;
        for (int id = 0; id < 256; ++id) {
            many.add_user_ids(id % 2 ? crowdAccount.UserId : played.UserId);
        }
        const RawCall heavy{std::string(Rpc::GetPlayerProfilesWithFallback.Path), "Bearer " + crowdAccount.Token,
                            many.SerializeAsString()};
        const CallingCrowd crowd(from, port, heavy, std::chrono::milliseconds(0), sources);
        ASSERT_TRUE(crowd.AwaitHeld(sources, 30)) << crowd.Held();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const int answeredBefore = crowd.Answered();
        const auto started = Clock::now();
        const auto beside = Timed(player, own, during, &failed);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        // Each of the crowd's connections has one call out at a time, so its calls took this long each, on average.
        const double crowdsCall = 1'000. * sources * seconds / std::max(1, crowd.Answered() - answeredBefore);
        const double p50 = Percentile(beside, 50);
        std::printf("alone: p50 %.1f ms, p99 %.1f; beside %d sources: p50 %.1f ms, p99 %.1f; the crowd's calls %.1f "
                    "ms (%d answered)\n",
                    Percentile(alone, 50), Percentile(alone, 99), sources, p50, Percentile(beside, 99), crowdsCall,
                    crowd.Answered());
        EXPECT_EQ(failed, 0);
        EXPECT_LT(p50, crowdsCall / 5) << "the player waited in the crowd's turn";
    }
}

} // namespace
} // namespace Corvel::Server
