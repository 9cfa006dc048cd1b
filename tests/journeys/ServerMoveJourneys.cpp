#include "appservices/localization/SupportedLanguage.h"
#include "backend/client/package/ServerChoice.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "journeys/BackendJourney.h"
#include "journeys/LoggedWarnings.h"
#include "journeys/ScreenReads.h"
#include "meta/offers/UpdateWall.h"
#include "sdk/ads/Placement.h"
#include "ui/kit/Theme.h"
#include "ui/widgets/ModalDialog.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Corvel {
namespace {

constexpr std::string_view SessionRefresh = "/nakama.api.Nakama/SessionRefresh";
constexpr std::string_view DeviceSignIn = "/nakama.api.Nakama/AuthenticateDevice";

/// A game that plays on a server of its own moves to a friend's by the friend's link, and goes back by its settings.
class ServerMoveJourney : public BackendJourney {
protected:
    ServerMoveJourney() : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-move-{}", getpid())) {
        std::filesystem::remove_all(_save);
        SetSaveFolder(_save);
        _friend.SetNow(DriveOptions().date.ToUnixSeconds());
    }
    ~ServerMoveJourney() override {
        Stop();
        IncomingLinks::SetLaunchLink({});
        std::filesystem::remove_all(_save);
        // The device's id, which is kept beside the save so that it outlasts it.
        std::filesystem::remove_all(_save.string() + "-identity");
    }

    std::string FriendsLink() const {
        const std::string address = _friend.Url().substr(std::string_view("https://").size());
        return fmt::format("{}://server?address={}&key={}&pin={}", BuildInfo::ApplicationId, address, _friend.Key(),
                           _friend.Fingerprint());
    }

    /// Starts, signs in, and returns with the user's id.
    std::string StartAndSignIn(std::uint64_t seed) {
        Boot(seed);
        EXPECT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }, 60.f)) << "no session came up";
        _game->Wait(3.f);
        return Session().UserId();
    }

    /// Starts on the friend's link, takes its offer, and ends as the game does to start again on the friend's server.
    void MoveByTheFriendsLink(std::uint64_t seed) {
        IncomingLinks::SetLaunchLink(FriendsLink());
        Launch(seed);
        ASSERT_TRUE(Reaches("Play on a friend's server?", 30.f));
        Tap("Dialog/Canvas/Panel/Row/PlayThere");
        // Once the friend's server has answered.
        ASSERT_TRUE(_game->WaitUntil([] { return Application::RestartRequest().has_value(); }, 5.f));
        IncomingLinks::SetLaunchLink({});
        Stop();
    }

    /// What a start said that belongs to the server that the game left.
    static std::vector<std::string> OldServersTraces(const LoggedWarnings& warnings) {
        std::vector<std::string> traces;
        for (const std::string& warning : warnings.Seen()) {
            if (warning.find("Unauthenticated") != std::string::npos ||
                warning.find("owner mismatch") != std::string::npos) {
                traces.push_back(warning);
            }
        }
        return traces;
    }

    std::filesystem::path _save;
    Server::TestServer _friend{Server::TestServer::EngineTime};
};

// The first start on the friend's server used to present the old server's session, which it refused a dozen times
// before the recovery signed in anew and the storage's copies were wiped as another account's.
TEST_F(ServerMoveJourney, AMoveStartsWithNoSessionOfTheOldServerAndKeepsTheProgress) {
    const std::string ownUser = StartAndSignIn(1);
    CurrenciesController::AddCurrency(Currency::GE, 40, Placement::debug);
    _game->Wait(3.f);
    const std::int64_t gems = Gems();
    Stop();

    ASSERT_NO_FATAL_FAILURE(MoveByTheFriendsLink(2));

    {
        const LoggedWarnings warnings;
        const int ownRefreshes = _server.Calls(SessionRefresh);
        const std::string friendsUser = StartAndSignIn(3);
        EXPECT_FALSE(friendsUser.empty());
        EXPECT_EQ(OldServersTraces(warnings), std::vector<std::string>{});
        EXPECT_EQ(_friend.Calls(SessionRefresh), 0) << "the old server's tokens went to the friend's";
        EXPECT_EQ(_server.Calls(SessionRefresh), ownRefreshes);
        EXPECT_EQ(Gems(), gems);
        Look("on-the-friends-server");
    }

    Tap("Settings");
    Tap("Server");
    Tap("Default");
    ASSERT_TRUE(Application::RestartRequest().has_value());
    Stop();
    {
        const LoggedWarnings warnings;
        const int signIns = _server.Calls(DeviceSignIn);
        EXPECT_EQ(StartAndSignIn(4), ownUser);
        EXPECT_EQ(OldServersTraces(warnings), std::vector<std::string>{});
        EXPECT_EQ(_server.Calls(DeviceSignIn), signIns) << "the own server's session was not kept";
        EXPECT_EQ(Gems(), gems);
    }
}

// A friend's server that asks for a newer version used to leave the player before a wall with no way past, though their
// own server asks for nothing. The wall leads back to it, as Settings, Server does, in every language.
TEST_F(ServerMoveJourney, AFriendsServerThatAsksForANewerVersionLeavesTheWayBack) {
    _friend.Stop();
    std::ofstream(_friend.DataFolder() / "server.conf", std::ios::app)
        << "min_version=9.0.0\nupdate_url=https://example.org/corvel/update\n";
    _friend.Start();
    ASSERT_NO_FATAL_FAILURE(MoveByTheFriendsLink(1));

    Launch(2);
    ASSERT_TRUE(Reaches("Update needed", 30.f));
    EXPECT_TRUE(Shows("Back to my server"));
    // It is the friend's server that asks, which the wall used to leave unsaid.
    const std::string friendsAddress = _friend.Url().substr(std::string_view("https://").size());
    EXPECT_TRUE(Shows(fmt::format("The server at {} needs a newer version of Corvel.", friendsAddress)))
        << _game->Ui().Dump();
    Look("wall-on-a-friends-server");
    // The way back reads at a size a player can read in every language, in two lines at most, as in Settings, Server.
    const Handle<ModalDialog> wall = Scenes::FindFirst<ModalDialog>();
    ASSERT_TRUE(wall);
    const Handle<Node> wayBack = wall->Owner().Find("Canvas/Panel/Row/Default");
    ASSERT_TRUE(wayBack);
    InEachLanguage([this, &wayBack](SupportedLanguage each) {
        EXPECT_TRUE(Shows(Localization::Translate("Server/Default"))) << Enum::Name(each);
        const Handle<Label> words = wayBack->GetInChildren<Label>();
        ASSERT_TRUE(words);
        EXPECT_GE(words->Layout().FontSize(), Kit::Theme::LeastText)
            << Enum::Name(each) << ": \"" << words->Text() << "\"";
        // "Πίσω στον διακομιστή μου" used to take three lines at its full size.
        EXPECT_LE(words->Layout().LineCount(), 2) << Enum::Name(each) << ": \"" << words->Text() << "\"";
        ExpectTheScreenToRead("wall-on-a-friends-server", nullptr);
        Look(fmt::format("wall-on-a-friends-server-{}", Localization::CurrentLanguageCode()));
    });

    Tap("UpdateWall/Canvas/Panel/Row/Default");
    ASSERT_TRUE(Application::RestartRequest().has_value()) << "the way back did not start the game again";
    EXPECT_FALSE(Backend::ServerChoice::Chosen());
    Stop();
    // The friend's server's answer is its own: the own server's start puts up no wall, not even for a moment.
    Launch(3);
    bool walled = false;
    EXPECT_TRUE(_game->WaitUntil(
        [&walled] {
            walled = walled || UpdateWall::IsUp();
            return Session().IsReady();
        },
        60.f))
        << "the own server signed nobody in";
    EXPECT_FALSE(walled) << "the friend's server's wall came up on the own server";
}

} // namespace
} // namespace Corvel
