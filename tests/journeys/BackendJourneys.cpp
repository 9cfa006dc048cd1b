#include "flow/GameReloader.h"
#include "journeys/BackendJourney.h"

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

} // namespace
} // namespace Corvel
