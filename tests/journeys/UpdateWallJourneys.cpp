#include "engine/input/Key.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "gameplay/match/GameplayController.h"
#include "journeys/BackendJourney.h"
#include "sdk/debugger/DebuggerCanvas.h"
#include "ui/framework/UIController.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace Corvel {
namespace {

/// A server that this version is too old for, met on a first start, on a restart that remembers its answer, and in
/// the middle of a match.
class UpdateWallJourney : public BackendJourney {
protected:
    UpdateWallJourney() : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-wall-{}", getpid())) {
        std::filesystem::remove_all(_save);
        SetSaveFolder(_save);
    }
    ~UpdateWallJourney() override {
        Stop();
        std::filesystem::remove_all(_save);
        // The device's id, which is kept beside the save so that it outlasts it.
        std::filesystem::remove_all(_save.string() + "-identity");
    }

    /// From its next start on; `settings` are further lines of its server.conf.
    void RequireANewerVersion(std::string_view settings = "", std::string_view asking = "min_version") {
        _server.Stop();
        std::ofstream(_server.DataFolder() / "server.conf", std::ios::app) << asking << "=9.0.0\n" << settings;
        _server.Start();
    }

    /// The wall's button, if it has one.
    bool HasUpdateButton() const {
        const Json ui = _game->Ui();
        return std::ranges::any_of(ui["buttons"].Items(), [](const Json& button) {
            const std::string& path = button["path"].AsString();
            return path.starts_with("UpdateWall/") && path.ends_with("/Update");
        });
    }

    static int Walls() { return static_cast<int>(Scenes::FindAll<ModalDialog>().size()); }
    static bool IsWallUp() { return Walls() > 0; }

    /// A screen of the game, or a match, is under way.
    static bool IsPlaying() {
        const auto ui = ServiceController::TryGet<UIController>();
        const auto match = ServiceController::TryGet<GameplayController>();
        return (ui && ui->CurrentScreen()) || (match && match->IsStarted());
    }

    /// Samples the game for that long: the most walls seen at once, and whether anything played meanwhile.
    std::pair<int, bool> Watch(float seconds) {
        int most = 0;
        bool played = false;
        for (float waited = 0.f; waited < seconds; waited += 0.25f) {
            _game->Wait(0.25f);
            most = std::max(most, Walls());
            played = played || IsPlaying();
        }
        return {most, played};
    }

    std::filesystem::path _save;
};

// The sign-in tries again and again at the start, and each try used to raise one more wall; answering the privacy page
// then took them all away with the loading scene, and the first match began. The wall is titled as the update that it
// is, one that is needed, and F1 used to open the debug menu over it, whose pages add coins.
TEST_F(UpdateWallJourney, AFirstStartStopsUnderOneWallThatStays) {
    RequireANewerVersion();
    Launch(1);
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 20.f));
    const auto [most, played] = Watch(40.f);
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(played);
    EXPECT_TRUE(Shows("Update needed"));
    EXPECT_FALSE(Shows("Update available"));
    EXPECT_FALSE(Shows("Back to my server")) << "the game's own server offered a way back to itself";
    _game->Press(Key::F1);
    _game->Wait(1.f);
    EXPECT_FALSE(Sdk::Debugger::DebuggerCanvas::Instance().IsOpen());
    Look("first-start");
}

// A server that names no page for the update, and a game installed from its package, which has no store page: the
// wall's button used to open nothing at all. The wall says how to update instead, and has no button that leads nowhere.
TEST_F(UpdateWallJourney, AWallWithNoPageToOpenSaysHowToUpdate) {
    RequireANewerVersion();
    Launch(1);
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 20.f));
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("Install the latest one the way you installed this one, then start Corvel again."))
        << _game->Ui().Dump();
    EXPECT_FALSE(HasUpdateButton()) << _game->Ui().Dump();
    Look("no-page");
    // It has no way out: Escape leaves it standing, and nothing behind it answers.
    for (int press = 0; press < 2; ++press) {
        _game->Press(Key::Escape);
        _game->Wait(0.5f);
    }
    EXPECT_EQ(Walls(), 1);
    EXPECT_FALSE(IsPlaying());
}

// A recommended update with no page to open has one choice, "Later": Enter pressed it, Escape did not.
TEST_F(UpdateWallJourney, ARecommendedUpdateWithNoPageIsPutOffWithEscape) {
    RequireANewerVersion("", "recommended_version");
    Launch(1);
    ASSERT_TRUE(Reaches("Dialog/Canvas/Panel/Row/Later", 30.f)) << _game->Ui().Dump();
    _game->Wait(0.5f);
    Look("recommended-no-page");
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return !IsWallUp(); }, 2.f)) << _game->Ui().Dump();
    EXPECT_TRUE(_game->WaitUntil(IsPlaying, 30.f)) << "the game goes on";
    EXPECT_EQ(_game->State()["errors"], 0);
}

// The server's page for the update: its button opens it, as often as the player presses it, and the wall stays.
TEST_F(UpdateWallJourney, AWallWithAPageOpensItAndStays) {
    RequireANewerVersion("update_url=https://example.org/corvel/update\n");
    Launch(1);
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 20.f));
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("Please install the latest one."));
    Look("page");
    ASSERT_TRUE(HasUpdateButton()) << _game->Ui().Dump();
    const std::size_t opened = Links::Recorded().size();
    for (int press = 0; press < 2; ++press) {
        Tap("Update");
        _game->Wait(0.5f);
    }
    ASSERT_EQ(Links::Recorded().size(), opened + 2);
    EXPECT_EQ(Links::Recorded().back(), "https://example.org/corvel/update");
    EXPECT_EQ(Walls(), 1);

    // A language chosen while it stands: it speaks that one too.
    Localization::SetCurrentLanguage("Arabic");
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("يلزم تحديث")) << _game->Ui().Dump();
    EXPECT_TRUE(Shows("ثبّت أحدث إصدار من فضلك.")) << "the message";
    EXPECT_TRUE(Shows("حدّث\",\"rect\"")) << "the button";
    Look("page-arabic");
    Localization::SetCurrentLanguage("English");
}

// A desktop that could not open the update's page only logged it, and the player pressed a button that did nothing.
// The dialog says so and shows the address, and the button copies it: on the wall, and on a recommended update, which
// stays up until the player copies the address or chooses to play on.
TEST_F(UpdateWallJourney, APageThatTheDesktopCannotOpenIsGivenToCopy) {
    constexpr std::string_view Page = "https://example.org/corvel/update";
    Links::FailRecorded(true);
    const std::shared_ptr<void> opensAgain(nullptr, [](void*) { Links::FailRecorded(false); });
    for (const std::string_view asking : {"recommended_version", "min_version"}) {
        SCOPED_TRACE(asking);
        RequireANewerVersion(fmt::format("update_url={}\n", Page), asking);
        Launch(asking == "min_version" ? 2 : 1);
        ASSERT_TRUE(_game->WaitUntil([] { return IsWallUp(); }, 20.f));
        _game->Wait(0.5f);
        Tap("Update");
        ASSERT_TRUE(Reaches("Your computer couldn't open the update page. Copy its address into your browser:"));
        EXPECT_TRUE(Shows(Page)) << _game->Ui().Dump();
        EXPECT_TRUE(Shows("Copy address"));
        Look(fmt::format("could-not-open-{}", asking));
        Tap("Update");
        _game->Wait(0.5f);
        EXPECT_EQ(Clipboard::Text(), Page);
        EXPECT_TRUE(Shows("Copied to clipboard!"));
        EXPECT_EQ(Walls(), 1);
        for (const char* language : {"Arabic", "Greek"}) {
            Localization::SetCurrentLanguage(language);
            _game->Wait(0.2f);
            Look(fmt::format("could-not-open-{}-{}", asking, language));
        }
        EXPECT_TRUE(Shows("Ο υπολογιστής δεν μπόρεσε να ανοίξει τη σελίδα της ενημέρωσης."))
            << "it follows the language";
        Localization::SetCurrentLanguage("English");
        EXPECT_EQ(_game->State()["errors"], 0);
        Clipboard::SetText("");
    }
}

// With the answer kept from the last start, the wall used to go with the loading scene and leave home live.
TEST_F(UpdateWallJourney, ARestartThatRemembersTheAnswerStopsUnderTheWallAtOnce) {
    RequireANewerVersion();
    Launch(1);
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 20.f));
    for (const bool isServerThere : {true, false}) {
        SCOPED_TRACE(isServerThere ? "the server answers" : "the server is gone");
        if (!isServerThere) {
            _server.Stop();
        }
        Launch(2);
        ASSERT_TRUE(_game->WaitUntil(IsWallUp, 5.f));
        const auto [most, played] = Watch(20.f);
        EXPECT_EQ(most, 1);
        EXPECT_FALSE(played);
    }
}

// A server that has lifted its forced update since the last start: the wall that the kept answer puts up at once used
// to stand for that whole start. It goes as soon as the server says so, and the game goes on to play.
TEST_F(UpdateWallJourney, ARestartWhoseServerHasLiftedTheUpdateTakesTheKeptWallDownAndPlays) {
    RequireANewerVersion();
    Launch(1);
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 20.f));
    _server.Stop();
    const std::filesystem::path conf = _server.DataFolder() / "server.conf";
    std::string settings = Files::Read(conf);
    settings.erase(settings.find("min_version=9.0.0\n"), std::string_view("min_version=9.0.0\n").size());
    Files::Replace(conf, settings, FileVisibility::OwnerOnly);
    _server.Start();
    Launch(2);
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 5.f)) << "the kept answer stood in at once";
    ASSERT_TRUE(_game->WaitUntil([] { return !IsWallUp() && IsPlaying(); }, 30.f)) << "the lifted wall still stood";
    EXPECT_FALSE(Shows("Update needed"));
    _game->Wait(3.f);
    EXPECT_FALSE(IsWallUp());
    Look("lifted");
    // With the wall gone, F1 is the debug menu's again.
    _game->Press(Key::F1);
    _game->Wait(1.f);
    EXPECT_TRUE(Sdk::Debugger::DebuggerCanvas::Instance().IsOpen());
    _game->Press(Key::F1);
    _game->Wait(0.5f);
    // And the start after it plays at once, with nothing kept.
    Launch(3);
    const auto [most, played] = Watch(10.f);
    EXPECT_EQ(most, 0);
    EXPECT_TRUE(played);
}

// The server is away at the start and comes back while the sign-in is still trying: that try used to sign in without
// asking about the version (a played game took its stored session at once), and the too-old game played online. Under
// the wall no more tries go out.
class LateServerJourney : public UpdateWallJourney, public testing::WithParamInterface<bool> {};

TEST_P(LateServerJourney, AServerThatComesBackDuringTheSignInsTriesStillStopsTheGame) {
    const bool isPlayed = GetParam();
    if (isPlayed) {
        Launch(1);
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }, 30.f));
    }
    _server.Stop();
    int retries = 0;
    int tries = 0;
    const Log::Listener listener([&](LogType, std::string_view message) {
        const bool isRetry = message.find("Auth attempt") != std::string_view::npos;
        retries += isRetry ? 1 : 0;
        tries += isRetry || message.find("retry in") != std::string_view::npos ? 1 : 0;
    });
    Launch(2);
    ASSERT_TRUE(_game->WaitUntil([&] { return retries > 0 || Session().IsReady(); }, 60.f));
    EXPECT_FALSE(Session().IsReady()) << "a session came up while the server could not say whether this version plays";
    RequireANewerVersion();
    ASSERT_TRUE(_game->WaitUntil([] { return IsWallUp() || Session().IsReady(); }, 120.f));
    EXPECT_TRUE(IsWallUp());
    EXPECT_FALSE(Session().IsReady());
    // A match that was under way ends, and the game loads again under the wall.
    _game->Wait(10.f);
    const int triesUnderTheWall = tries;
    const auto [most, played] = Watch(240.f);
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(played);
    EXPECT_FALSE(Session().IsReady());
    EXPECT_EQ(tries, triesUnderTheWall) << "the sign-in went on trying under the wall";
}

INSTANTIATE_TEST_SUITE_P(UpdateWall, LateServerJourney, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Played" : "New"; });

// A server that answers only once the game plays, at one of the sign-in's later tries: the match ends, and the game
// stands under the wall at its loading.
TEST_F(UpdateWallJourney, AWallThatComesDuringAMatchEndsIt) {
    _server.Stop();
    int failures = 0;
    const Log::Listener listener([&failures](LogType, std::string_view message) {
        failures += message.find("giving up") != std::string_view::npos ? 1 : 0;
    });
    StartMatch();
    ASSERT_TRUE(Match().IsStarted());
    // The sign-in has given up on this try, its own retries and all.
    ASSERT_TRUE(_game->WaitUntil([&] { return failures > 0; }, 300.f));
    RequireANewerVersion();
    ASSERT_FALSE(IsWallUp());
    ASSERT_TRUE(_game->WaitUntil(IsWallUp, 60.f)) << "the game did not meet its server again";
    _game->Wait(3.f);
    EXPECT_FALSE(IsPlaying());
    const auto [most, played] = Watch(20.f);
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(played);
}

} // namespace
} // namespace Corvel
