/*
 * Tests the synced game clock, the trusted time, the settings that name their server and the debug
 * clock's stored offset. A loopback server stands in for time providers, with one path answering
 * in the body, one in the Date header and one with no usable time. Most of the clock tests go
 * through a helper that starts a sync and waits for it to settle, while the trusted time is added
 * as a component and polled over frames.
 */
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/NakamaTimeController.h"
#include "core/time/TimeSettings.h"
#include "core/time/TrustedTime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace Corvel {

namespace {

class ClockTest : public EngineTest {
protected:
    ClockTest() {
        _server.Serve("/time", {.Body = R"({"epoch_seconds": 2000000000})"});
        // The header names the same instant as the body above: 2000000000 seconds after the epoch
        // is 03:33:20 UTC on 18 May 2033. One expected value therefore serves both sources.
        _server.Serve("/page", {.Body = "<html>", .Headers = {{"Date", "Wed, 18 May 2033 03:33:20 GMT"}}});
        _server.Serve("/empty", {.Body = "{}", .Headers = {{"Date", "never"}}});
    }

    // Returns a clock that has settled either way, synced or unavailable, so callers can assert on
    // the outcome at once. A clock that does neither within 3 seconds fails the expectation here.
    Ref<NakamaTimeController> Sync(std::initializer_list<const char*> paths) {
        std::vector<std::string> providers;
        for (const char* path : paths) {
            providers.push_back(_server.Url(path));
        }
        const auto clock = MakeRef<NakamaTimeController>(providers);
        clock->StartSync();
        EXPECT_TRUE(RunUntil([&] { return clock->IsSynced() || clock->IsUnavailable(); }, 3.f));
        return clock;
    }

    LoopbackServer _server;
};

TEST_F(ClockTest, SyncsFromABodyAHeaderOrTheNextProvider) {
    for (const auto& clock : {Sync({"/time"}), Sync({"/page"}), Sync({"/empty", "/time"})}) {
        EXPECT_TRUE(clock->IsSynced());
        EXPECT_NEAR(clock->UtcNow().ToUnixSeconds(), 2'000'000'000, 3);
    }
}

TEST_F(ClockTest, FallsBackWithoutAProviderOrATimeInTheAnswer) {
    for (const auto& clock : {Sync({}), Sync({"/empty"})}) {
        EXPECT_TRUE(clock->IsUnavailable());
        EXPECT_EQ(clock->UtcNow(), DateTime::UtcNow());
    }
    // Both requests belong to the clock given "/empty", since an empty provider list holds no
    // address to ask.
    EXPECT_EQ(_server.Requests().size(), 2u);
    EXPECT_TRUE(WasLogged("fallback to local time")) << "a server that gave no time";
}

TEST_F(ClockTest, WithoutATimeServerTheMachinesTimeIsNoFailure) {
    Sync({});
    Sync({});
    EXPECT_FALSE(WasLogged("fallback to local time"));
}

TEST_F(ClockTest, TrustedTimeRunsOnThroughAStoppedGameClock) {
    Node::Create("Time").Add<TrustedTime>(_server.Url("/time"));
    ASSERT_TRUE(RunUntil(TrustedTime::Trusted));
    Time::SetScale(0.f);
    RunFrames(330);
    // The 330 frames must add 5 whole seconds to the served 2000000000 although the game's time
    // scale is 0.
    EXPECT_EQ(TrustedTime::Timestamp(), 2'000'000'005);
}

TEST_F(ClockTest, TrustedTimeRefusesAnAnswerWithoutATime) {
    Node::Create("Time").Add<TrustedTime>(_server.Url("/empty"));
    RunFrames(5);
    EXPECT_TRUE(TakeError("ERROR in Trusted Time."));
    EXPECT_FALSE(TrustedTime::Trusted());
    EXPECT_NEAR(TrustedTime::Timestamp(), DateTime::UtcNow().ToUnixSeconds(), 1);
}

TEST_F(ClockTest, TrustedTimeAwayFromItsServerRunsOnThisMachinesTimeWithoutAnError) {
    // A port that nothing listens on, once the server that held it has gone.
    const std::string gone = [] {
        LoopbackServer server;
        // The address is copied out before the server is destroyed at the end of the lambda.
        return server.Url("/time");
    }();
    Node::Create("Time").Add<TrustedTime>(gone);
    RunFrames(5);
    EXPECT_TRUE(RunUntil([this] { return WasLogged("the time server is out of reach"); }, 3.f));
    EXPECT_FALSE(TrustedTime::Trusted());
    EXPECT_NEAR(TrustedTime::Timestamp(), DateTime::UtcNow().ToUnixSeconds(), 1);
}

TEST_F(ClockTest, TheGamesOwnServerTellsTheTrustedTimeAndTheGamesTime) {
    setenv("CORVEL_SDK_HOST", "http://127.0.0.1:7351", 1);
    const TimeSettings settings = TimeSettings::Load();
    // The environment belongs to the whole process, so the variable is removed at once; the later
    // load without a server, and other tests, depend on its absence.
    unsetenv("CORVEL_SDK_HOST");
    EXPECT_EQ(settings.ServerEndpoint, "http://127.0.0.1:7351/v2/server_time");
    EXPECT_EQ(settings.Providers, std::vector<std::string>{"http://127.0.0.1:7351/v2/server_time"});
    EXPECT_EQ(TimeSettings::Load().ServerEndpoint, "") << "without a server, this machine's time";
    setenv("CORVEL_SDK_HOST", "", 1);
    EXPECT_EQ(TimeSettings::Load().ServerEndpoint, "") << "a launcher that empties the variable names no server";
    unsetenv("CORVEL_SDK_HOST");
}

TEST_F(ClockTest, DebugOffsetIsStoredPartByPart) {
    VandorStorage::Initialize();
    VandorStorage::SetString("DebugDateOffset", "3.04:05:06");
    const auto clock = MakeRef<DebugTimeController>();
    clock->EditWeek(1);
    // The stored offset is 3 days, 4 hours, 5 minutes and 6 seconds. Setting the week to 1 makes
    // the days 7, not 10, and the seconds are dropped.
    EXPECT_EQ(VandorStorage::GetString("DebugDateOffset"), "7.04:05:00");
    clock->EditMinute(90);
    // The 90 replaces the 5 minutes and carries over: 4 hours and 90 minutes become 5 hours 30.
    // Adding to the old minutes would have given 5 hours 35.
    EXPECT_EQ(clock->UtcNow() - DateTime::UtcNow(), TimeSpan(7 * 24 + 5, 30, 0));
}

} // namespace

} // namespace Corvel
