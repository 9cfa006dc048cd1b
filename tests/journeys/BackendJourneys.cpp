#include "flow/GameReloader.h"
#include "journeys/BackendJourney.h"

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <string_view>

namespace Corvel {
namespace {

constexpr std::string_view SignInCall = "/nakama.api.Nakama/AuthenticateDevice";
constexpr std::string_view RefreshCall = "/nakama.api.Nakama/SessionRefresh";

TEST_F(BackendJourney, ThePlayerIsSignedInAtTheStartAndStaysSoThroughARestart) {
    OpenHome();
    ASSERT_TRUE(Session().IsAvailable());
    EXPECT_TRUE(Session().HasValidSession());
    const std::string user = Session().UserId();

    const Handle<NakamaService> before = Session();
    GameReloader::ReloadGame();
    ASSERT_TRUE(_game->WaitUntil([&] { return !before && ServiceController::TryGet<NakamaService>(); }));
    EXPECT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }));
    EXPECT_EQ(Session().UserId(), user);
    EXPECT_EQ(_server.Calls(SignInCall), 1);
}

TEST_F(BackendJourney, WithTheServerDownTheGamePlaysAndSignsInWhenItIsBack) {
    _server.Stop();
    OpenHome();
    EXPECT_EQ(Session().State(), NakamaSessionState::Unavailable);
    PlayFromHome();
    EXPECT_FALSE(Session().IsAvailable());

    _server.Start();
    EXPECT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }, 35.f));
}

TEST_F(BackendJourney, ASessionThatRanOutDuringAPauseIsRefreshed) {
    constexpr int Day = 24 * 60 * 60;
    OpenHome();
    _server.Advance(Day);
    _game->Suspend(Day);
    const Task<bool> ensured = Session().EnsureSessionAsync();
    ASSERT_TRUE(_game->WaitUntil([&] { return ensured.IsCompleted(); }));
    EXPECT_TRUE(ensured.Result());
    // A presence ping that is rejected meanwhile may ask for a refresh of its own.
    EXPECT_GE(_server.Calls(RefreshCall), 1);
    EXPECT_LE(_server.Calls(RefreshCall), 2);
    EXPECT_EQ(_server.Calls(SignInCall), 1);
}

TEST_F(BackendJourney, ANewPlayerWhileStrangersMakeAccountsPlaysAndIsSignedInOnceThereIsRoom) {
    // A server that makes few accounts an hour, and strangers on the player's own network who took them all.
    _server.Stop();
    std::ofstream(_server.DataFolder() / "server.conf", std::ios::app) << "new_accounts=8\nnetwork_new_accounts=1000\n";
    _server.Start();
    // Strangers hold a share of the bound, not all of it: they sign in until the server tells them it is busy.
    int strangers = 0;
    for (; strangers < 8; ++strangers) {
        try {
            _server.SignInDevice(fmt::format("device-of-stranger-{}", strangers));
        } catch (const std::exception&) {
            break;
        }
    }
    ASSERT_GT(strangers, 0);
    ASSERT_LT(strangers, 8) << "the strangers' share of the hour ran out";
    OpenHome();
    EXPECT_FALSE(Session().IsAvailable());
    PlayFromHome();
    EXPECT_EQ(_game->State()["errors"], 0) << "a busy server is no fault of the game's";

    // Within the hour the bound has room again, and the game's next try signs the player in.
    _server.Advance(60 * 60);
    EXPECT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }, 60.f));
    EXPECT_EQ(_game->State()["errors"], 0);
}

} // namespace
} // namespace Corvel
