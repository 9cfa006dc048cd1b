#include "backend/client/package/ServerChoice.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/runtime/Application.h"
#include "flow/GameReloader.h"
#include "journeys/HomeJourney.h"
#include "ui/framework/UIController.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

namespace Corvel {
namespace {

constexpr std::string_view Offer = "Play on a friend's server?";
constexpr std::string_view FriendsAddress = "192.0.2.7:7349";

/// A friend's server link, opened as the desktop opens it: with the game's start, or while it runs.
class ServerLinkJourney : public HomeJourney {
protected:
    ServerLinkJourney() : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-link-{}", getpid())) {
        std::filesystem::remove_all(_save);
        SetSaveFolder(_save);
    }
    ~ServerLinkJourney() override {
        Stop();
        IncomingLinks::SetLaunchLink({});
        std::filesystem::remove_all(_save);
    }

    static std::string FriendsLink() {
        return fmt::format("{}://server?address={}&key=friends-key&pin=ab12", BuildInfo::ApplicationId, FriendsAddress);
    }

    /// Starts the game on the link, and returns once its offer shows.
    void StartFromTheLink() {
        IncomingLinks::SetLaunchLink(FriendsLink());
        Launch(1);
        ASSERT_TRUE(Reaches(Offer, 30.f)) << "the link that started the game offered nothing";
        _game->Wait(0.5f);
    }

    static bool IsPlaying() {
        const auto ui = ServiceController::TryGet<UIController>();
        return ui && ui->CurrentScreen();
    }

    std::filesystem::path _save;
};

// The offer waits for the loading to be over, where it used to go with the loading scene unseen; nothing plays under
// it, and once turned down it neither comes back with the next reload nor stands in the way.
TEST_F(ServerLinkJourney, ALinkThatStartsANewGameAsksBeforeTheFirstMatchAndOnlyOnce) {
    StartFromTheLink();
    Look("offer");
    _game->Wait(3.f);
    EXPECT_FALSE(IsPlaying()) << "a screen came up under the offer";
    EXPECT_TRUE(Shows(Offer));

    Tap("Dialog/Canvas/Panel/Row/NotNow");
    ASSERT_TRUE(_game->WaitUntil(IsPlaying, 30.f));
    EXPECT_FALSE(Shows(Offer));
    EXPECT_FALSE(Backend::ServerChoice::Chosen());
    EXPECT_FALSE(Application::RestartRequest());

    GameReloader::ReloadGame();
    _game->Wait(1.f);
    ASSERT_TRUE(_game->WaitUntil(IsPlaying, 30.f));
    _game->Wait(2.f);
    EXPECT_FALSE(Shows(Offer)) << "the offer came back after it was answered";
}

TEST_F(ServerLinkJourney, ALinkThatStartsAPlayedGameMovesItToTheFriendsServer) {
    OpenHome();
    Stop();
    StartFromTheLink();
    Tap("Dialog/Canvas/Panel/Row/PlayThere");
    ASSERT_TRUE(Application::RestartRequest().has_value()) << "the game did not start again on the server";
    const auto chosen = Backend::ServerChoice::Chosen();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Address, FriendsAddress);
    EXPECT_EQ(chosen->Key, "friends-key");
}

// The driver's way: a link handed over while the game is still loading waits as the launch link does.
TEST_F(ServerLinkJourney, ALinkHandedOverDuringTheLoadingWaitsForIt) {
    Launch(1);
    IncomingLinks::Open(FriendsLink());
    // Long past the loading, which took the offer with it when it ended.
    _game->Wait(10.f);
    ASSERT_TRUE(Shows(Offer));
    EXPECT_FALSE(IsPlaying());
    Tap("Dialog/Canvas/Panel/Row/NotNow");
    ASSERT_TRUE(_game->WaitUntil(IsPlaying, 30.f));

    // Once the game plays, a link asks at once.
    IncomingLinks::Open(FriendsLink());
    EXPECT_TRUE(Reaches(Offer, 2.f));
}

} // namespace
} // namespace Corvel
