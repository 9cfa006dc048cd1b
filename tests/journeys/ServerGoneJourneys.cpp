#include "engine/net/Reachability.h"
#include "journeys/BackendJourney.h"
#include "journeys/LoggedWarnings.h"
#include "server/support/HoldingRelay.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>

namespace Corvel {
namespace {

/// A game on a server that goes away while it plays, as a guest's does when its host closes the game and its server
/// with it; the game follows whether the server answers, as the desktop's game does.
class ServerGoneJourney : public BackendJourney {
protected:
    ~ServerGoneJourney() override {
        Stop();
        Reachability::FollowDesktop(false);
        Reachability::ReportServiceAnswered();
    }

    void SignedInInTheLobby() {
        Reachability::FollowDesktop();
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }, 20.f));
        OpenLobbyAlone();
    }

    /// A minute with the server away: the game plays offline and has said so, at least once and at most `mostSaid`
    /// times.
    void ExpectAMinuteAway(int round, const LoggedWarnings& warnings, std::size_t mostSaid) {
        _game->Wait(60.f);
        EXPECT_FALSE(Reachability::IsOnline()) << round;
        const std::size_t said = warnings.Seen().size();
        EXPECT_TRUE(said >= 1 && said <= mostSaid)
            << round << ": " << fmt::format("{}", fmt::join(warnings.Seen(), "\n"));
    }

    /// The server that answers again is found by the game itself.
    void ExpectFoundAgain(int round) {
        EXPECT_TRUE(_game->WaitUntil([] { return Reachability::IsOnline() && Session().IsAvailable(); }, 40.f))
            << round << ": the server that answers again was not found again";
    }

    /// The lobby asks the server for the friends again, past the `fetches` it had had.
    void ExpectTheFriendsAskedForPast(int round, int fetches) {
        EXPECT_TRUE(_game->WaitUntil([&] { return _server.Calls(GetFriends) > fetches; }, 15.f))
            << round << ": the lobby's friends were not asked for again";
    }

    static constexpr std::string_view GetFriends = "/nakama.api.Friends/GetFriends";
};

// A guest whose host closed the game lost the host's server with it, and went on calling it: invitations, friends and
// presence, a warning for each, 32 in a minute in the lobby. The server is said gone once, nothing goes out while it
// is, it is asked again on a widening wait, and found again by itself: the lobby's lists come back with it.
TEST_F(ServerGoneJourney, AServerThatWentAwayIsSaidOnceAskedLessOftenAndFoundAgainByItself) {
    SignedInInTheLobby();
    for (const int absence : {1, 2}) {
        const LoggedWarnings warnings;
        _server.Stop();
        ExpectAMinuteAway(absence, warnings, 1);
        const int fetches = _server.Calls(GetFriends);
        _server.Start();
        ExpectFoundAgain(absence);
        ExpectTheFriendsAskedForPast(absence, fetches);
        EXPECT_EQ(warnings.Seen().size(), 1u) << absence;
    }
}

/// The same game, whose server's process stops (SIGSTOP) and goes on again (SIGCONT): a relay in front of it that
/// stops as the process would, so that the system still takes connections and what they send, and nothing answers.
class HungServerJourney : public ServerGoneJourney {
protected:
    HungServerJourney() : _relay(Server::PortOf(_server.Url())) {
        setenv("CORVEL_BACKEND_HOST", fmt::format("https://127.0.0.1:{}", _relay.Number()).c_str(), /*replace=*/1);
    }
    ~HungServerJourney() override { Stop(); }

    Server::HoldingRelay _relay;
};

// A server that had hung was no server gone to the game: each call of the lobby (invitations every 5 s, friends,
// presence) waited its whole deadline and warned. Calls that run out of time with nothing heard from the server make
// it count as gone, said once, and it is found again by itself once it goes on.
TEST_F(HungServerJourney, AServerThatHangsIsSaidOnceAndFoundAgainOnceItGoesOn) {
    SignedInInTheLobby();
    for (const int hang : {1, 2}) {
        const LoggedWarnings warnings;
        _relay.HoldAll();
        ExpectAMinuteAway(hang, warnings, 1);
        const auto said = warnings.Seen().size();
        _relay.Release();
        ExpectFoundAgain(hang);
        // The calls that waited in the stopped process reach it as it goes on: only a later one is the game's own.
        ExpectTheFriendsAskedForPast(hang, _server.Calls(GetFriends));
        EXPECT_EQ(warnings.Seen().size(), said) << hang << ": " << fmt::format("{}", fmt::join(warnings.Seen(), "\n"));
    }
}

} // namespace
} // namespace Corvel
