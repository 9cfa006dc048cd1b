#include "engine/net/Reachability.h"
#include "journeys/BackendJourney.h"
#include "journeys/LoggedWarnings.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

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
};

constexpr std::string_view GetFriends = "/nakama.api.Friends/GetFriends";

// A guest whose host closed the game lost the host's server with it, and went on calling it: invitations, friends and
// presence, a warning for each, 32 in a minute in the lobby. The server is said gone once, nothing goes out while it
// is, it is asked again on a widening wait, and found again by itself: the lobby's lists come back with it.
TEST_F(ServerGoneJourney, AServerThatWentAwayIsSaidOnceAskedLessOftenAndFoundAgainByItself) {
    SignedInInTheLobby();
    for (const int absence : {1, 2}) {
        const LoggedWarnings warnings;
        _server.Stop();
        _game->Wait(60.f);
        EXPECT_FALSE(Reachability::IsOnline()) << absence;
        EXPECT_EQ(warnings.Seen().size(), 1u) << absence << ": " << fmt::format("{}", fmt::join(warnings.Seen(), "\n"));
        const int fetches = _server.Calls(GetFriends);
        _server.Start();
        EXPECT_TRUE(_game->WaitUntil([] { return Reachability::IsOnline() && Session().IsAvailable(); }, 40.f))
            << absence << ": the server that came back was not found again";
        EXPECT_TRUE(_game->WaitUntil([&] { return _server.Calls(GetFriends) > fetches; }, 15.f))
            << absence << ": the lobby's friends were not asked for again";
        EXPECT_EQ(warnings.Seen().size(), 1u) << absence;
    }
}

} // namespace
} // namespace Corvel
