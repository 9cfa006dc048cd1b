#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "backend/client/package/ServerChoice.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Enum.h"
#include "engine/input/Key.h"
#include "engine/net/Reachability.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "flow/GameReloader.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/BackendJourney.h"
#include "journeys/LoggedWarnings.h"
#include "journeys/NumbersFromTheRight.h"
#include "journeys/ScreenReads.h"
#include "server/support/HeldPort.h"
#include "server/support/TestServer.h"
#include "social/session/ServerAway.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"
#include "ui/widgets/ModalDialog.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace Corvel {
namespace {

constexpr std::string_view Offer = "Play on a friend's server?";
constexpr std::string_view NoAnswer = "No answer from the server";

/// A button's words read at `least` or more, and take a second line rather than shrink past it, never a third.
void ExpectToReadInTwoLinesAtMost(const Label& words, float least) {
    const std::string& language = Localization::CurrentLanguage();
    EXPECT_EQ(words.Style().wrapsBelow, least) << language << ": \"" << words.Text() << "\" shrinks rather than wrap";
    EXPECT_GE(words.Layout().FontSize(), least) << language << ": \"" << words.Text() << "\"";
    EXPECT_LE(words.Layout().LineCount(), 2) << language << ": \"" << words.Text() << "\"";
}

/// A friend's server link, opened as the desktop opens it: with the game's start, or while it runs. `Base` is
/// HomeJourney for a game without a server of its own, and BackendJourney for one with.
template <class Base>
class LinkJourney : public Base {
protected:
    using Base::_game;
    using Base::Launch;
    using Base::Reaches;
    using Base::Stop;
    using Base::Tap;

    LinkJourney() : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-link-{}", getpid())) {
        std::filesystem::remove_all(_save);
        Base::SetSaveFolder(_save);
        _friend.SetNow(DriveOptions().date.ToUnixSeconds());
        _friendsAddress = _friend.Url().substr(std::string_view("https://").size());
        _friendsPin = _friend.Fingerprint();
    }
    ~LinkJourney() override {
        Stop();
        Reachability::FollowDesktop(false);
        Reachability::ReportServiceAnswered();
        IncomingLinks::SetLaunchLink({});
        std::filesystem::remove_all(_save);
    }

    std::string FriendsLink() const {
        return fmt::format("{}://server?address={}&key={}&pin={}", BuildInfo::ApplicationId, _friendsAddress,
                           _friend.Key(), _friendsPin);
    }

    /// The friend has closed their game: nothing takes a connection at its address any more.
    void CloseTheFriendsServer() { _friend.Stop(); }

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

    /// Answers the link's offer with the move, which the game makes once the server has answered.
    void PlayThere() {
        Tap("Dialog/Canvas/Panel/Row/PlayThere");
        ASSERT_TRUE(_game->WaitUntil([] { return Application::RestartRequest().has_value(); }, 5.f))
            << "the game did not start again on the server";
    }

    /// Moves to the friend's server from the link, and starts again there, as the game does. The server, which
    /// answered, has gone by then: the game says so at home at once, where only Settings, Server used to, in red.
    void MoveToTheFriendsServer() {
        StartFromTheLink();
        PlayThere();
        CloseTheFriendsServer();
        Base::ExpectErrors(0);
        IncomingLinks::SetLaunchLink({});
        Base::Boot(2);
        ASSERT_TRUE(Reaches("Playing offline", 30.f)) << "the game came home offline without a word";
        EXPECT_TRUE(Base::Shows(ServerAway::Toast()));
        Base::Look("gone-at-home");
        Tap("Dialog/Canvas/Panel/Row/Ok");
        _game->Wait(1.f);
    }

    /// Moves to the friend's server, with the game following whether it answers as the desktop's game does, and waits
    /// until the game has found it out of reach.
    void MoveToTheFriendsServerThatIsDown() {
        Reachability::FollowDesktop();
        MoveToTheFriendsServer();
        ASSERT_TRUE(_game->WaitUntil([] { return !Reachability::IsOnline(); }, 30.f))
            << "the game never found the friend's server out of reach";
        _game->Wait(0.5f);
    }

    /// Party's answer, which must not call the server busy, then Settings, Server, which must say it is out of reach.
    void SeeItOutOfReach(std::string_view partySays) {
        Tap("PartyButton");
        EXPECT_TRUE(Reaches(partySays, 1.f)) << "Party did not say that the server can't be reached";
        EXPECT_FALSE(Base::Shows("Servers are busy")) << "a server that can't be reached was called busy";
        Base::Look("party-toast");
        _game->Wait(3.5f);
        Tap("Settings");
        Tap("Server");
        _game->Wait(0.5f);
        Base::Look("server-panel");
        EXPECT_TRUE(Base::Shows(fmt::format("Playing on {}", _friendsAddress)));
        EXPECT_TRUE(Base::Shows("The game can't reach this server, so you're playing offline."));
    }

    /// Whether Settings, Server offers to go back.
    bool OffersToGoBack() {
        Tap("Settings");
        Tap("Server");
        return Base::Shows("Back to my server");
    }

    std::filesystem::path _save;
    Server::TestServer _friend{Server::TestServer::EngineTime};
    std::string _friendsAddress;
    std::string _friendsPin;
};

using ServerLinkJourney = LinkJourney<HomeJourney>;
using OwnServerLinkJourney = LinkJourney<BackendJourney>;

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
    PlayThere();
    const auto chosen = Backend::ServerChoice::Chosen();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Address, _friendsAddress);
    EXPECT_EQ(chosen->Key, _friend.Key());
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

// A link that came in the middle of a match used to ask over it while it went on, and the player's drop ran on, out of
// hand, for as long as the question stood. The match now stops for it, and the pause panel takes the player back.
TEST_F(ServerLinkJourney, ALinkDuringAMatchStopsItToAsk) {
    OpenHome();
    PlayFromHome();
    _game->Wait(1.f);
    ASSERT_TRUE(Local().IsStarted());
    IncomingLinks::Open(FriendsLink());
    ASSERT_TRUE(Reaches(Offer, 2.f));
    EXPECT_TRUE(Match().IsPaused());
    const Vector2 held = Local().Position2D();
    _game->Wait(2.f);
    EXPECT_LT(Distance(Local().Position2D(), held), 0.01f) << "the drop ran on under the offer";
    Look("offer-over-a-match");

    Tap("Dialog/Canvas/Panel/Row/NotNow");
    EXPECT_EQ(CurrentPopup(), "MatchPausePopupView");
    EXPECT_FALSE(Application::RestartRequest());
    Tap("Resume");
    ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 10.f));
    _game->Wait(1.f);
    EXPECT_GT(Distance(Local().Position2D(), held), 0.1f);
}

// A link opened twice, as a double click on it does, used to put up two questions, one over the other, and the player
// answered "Not now" to find the same question again. Another link's question takes the place of the one standing.
TEST_F(ServerLinkJourney, ALinkOpenedAgainWhileItsQuestionStandsAsksOnce) {
    OpenHome();
    const auto questions = [] { return Scenes::FindAll<ModalDialog>().size(); };
    IncomingLinks::Open(FriendsLink());
    IncomingLinks::Open(FriendsLink());
    ASSERT_TRUE(Reaches(Offer, 2.f));
    _game->Wait(0.5f);
    EXPECT_EQ(questions(), 1u);
    Tap("Dialog/Canvas/Panel/Row/NotNow");
    _game->Wait(0.5f);
    EXPECT_FALSE(Shows(Offer)) << "the same question came again";
    EXPECT_EQ(questions(), 0u);

    Server::TestServer other(Server::TestServer::EngineTime);
    const std::string otherAddress = other.Url().substr(std::string_view("https://").size());
    IncomingLinks::Open(FriendsLink());
    IncomingLinks::Open(fmt::format("{}://server?address={}&key={}&pin={}", BuildInfo::ApplicationId, otherAddress,
                                    other.Key(), other.Fingerprint()));
    ASSERT_TRUE(Reaches(Offer, 2.f));
    _game->Wait(0.5f);
    EXPECT_EQ(questions(), 1u);
    EXPECT_TRUE(Shows(otherAddress));
    PlayThere();
    EXPECT_EQ(Backend::ServerChoice::Chosen()->Address, otherAddress) << "the latest link counts";
}

// The link's question reads in every language: its words fit the dialog, and its two buttons keep a size a player
// reads, where Uzbek's "O‘sha yerda o‘ynash" shrank to 29 of the 36 units that the least text has. A button's words
// that would shrink past that take a second line instead, and keep to one where they read there.
TEST_F(ServerLinkJourney, TheLinksQuestionReadsInEveryLanguage) {
    OpenHome();
    InEachLanguage([this](SupportedLanguage language) {
        IncomingLinks::Open(FriendsLink());
        ASSERT_TRUE(Reaches(Localization::Translate("Server/SwitchTitle"), 2.f)) << Enum::Name(language);
        _game->Wait(0.5f);
        for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
            ADD_FAILURE() << Enum::Name(language) << ": \"" << text.text << "\" does not fit " << text.path;
        }
        const Handle<ModalDialog> question = Scenes::FindFirst<ModalDialog>();
        ASSERT_TRUE(question);
        for (const std::string_view button : {"NotNow", "PlayThere"}) {
            const Handle<Node> found = question->Owner().Find(fmt::format("Canvas/Panel/Row/{}", button));
            const Handle<Label> words = found ? found->GetInChildren<Label>() : nullptr;
            ASSERT_TRUE(words) << button;
            ExpectToReadInTwoLinesAtMost(*words, Kit::Theme::LeastText);
        }
        // The server's address, its numbers parted by dots and a colon alone, stands as one among the words.
        if (Localization::IsRightToLeft()) {
            for (const std::string& wrong : NumbersReadFromTheLeftOnTheScreen()) {
                ADD_FAILURE() << Enum::Name(language) << " reads from the left: " << wrong;
            }
        }
        Look(fmt::format("question-{}", Localization::CurrentLanguageCode()));
        Tap("Dialog/Canvas/Panel/Row/NotNow");
        _game->Wait(0.5f);
    });
}

// A typed link in Settings, Server showed its end in a language that reads from the right, and its start elsewhere:
// what a player types aligns to the side that its own letters read from, so a link shows its start in every language.
TEST_F(ServerLinkJourney, ATypedLinkShowsItsStartInEveryReadingDirection) {
    OpenHome();
    const std::string link = FriendsLink();
    for (const SupportedLanguage language : {SupportedLanguage::English, SupportedLanguage::Arabic}) {
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(0.3f);
        Tap("Settings");
        Tap("Server");
        const Handle<Node> panel =
            ServiceController::Get<UIController>()->CurrentPopup()->Owner().Find("Content/ServerPanel/Panel");
        ASSERT_TRUE(panel);
        const Handle<TextInput> field = panel->Find("Address")->Get<TextInput>();
        ASSERT_TRUE(field);
        Tap("ServerPanel/Panel/Address");
        _game->Type(link);
        // The end follows the caret while the player types; Tab ends the typing.
        _game->Press(Key::Tab);
        _game->Wait(0.3f);
        ASSERT_FALSE(field->HasFocus());
        const Label& words = field->GetLabel();
        ASSERT_EQ(words.Text(), link);
        EXPECT_GT(words.Layout().Extent().width, words.GetRect().width) << "the link is short enough to show whole";
        EXPECT_NEAR(words.Layout().Extent().Min().x, words.GetRect().Min().x, 1.f)
            << Enum::Name(language) << ": the link's start is out of sight";
        Look(fmt::format("typed-link-{}", Localization::CurrentLanguageCode()));
        _game->Press(Key::Escape);
        _game->Wait(0.5f);
        _game->Press(Key::Escape);
        _game->Wait(0.5f);
    }
}

// A link's address used to be shown as it came, whatever it held: a damaged one is now refused, with a word for the
// player, at the start as while the game runs.
TEST_F(ServerLinkJourney, ADamagedServerLinkIsRefusedInPlaceOfOffered) {
    const std::string damaged =
        fmt::format("{}://server?address=friend%40127.0.0.1%3A9&key=friends-key&pin=ab12", BuildInfo::ApplicationId);
    IncomingLinks::SetLaunchLink(damaged);
    Launch(1);
    ASSERT_TRUE(Reaches("This link doesn't work", 30.f));
    EXPECT_FALSE(Shows(Offer));
    EXPECT_FALSE(Shows("friend@127.0.0.1"));
    Look("damaged");
    Tap("Dialog/Canvas/Panel/Row/Ok");
    ASSERT_TRUE(_game->WaitUntil(IsPlaying, 30.f));
    EXPECT_FALSE(Backend::ServerChoice::Chosen());
    EXPECT_FALSE(Application::RestartRequest());

    IncomingLinks::Open(fmt::format("{}://server?address=127.0.0.1%3A70000&key=k", BuildInfo::ApplicationId));
    EXPECT_TRUE(Reaches("This link doesn't work", 2.f));
    EXPECT_FALSE(Shows(Offer));
}

// "Back to my server" used to be offered after a move from a game that never had a server of its own.
TEST_F(ServerLinkJourney, AGameWithoutAServerOfItsOwnOffersNoWayBack) {
    MoveToTheFriendsServer();
    EXPECT_FALSE(OffersToGoBack());
    EXPECT_TRUE(Shows(fmt::format("Playing on {}", _friendsAddress)));
}

// The way back reads at a size a player can read in every language: "Retour à mon serveur" was shrunk to fit half
// a row, and "Πίσω στον διακομιστή μου" took three lines at its full size where two hold it a little smaller. The way
// there beside it shares the row evenly, as on the update wall.
TEST_F(OwnServerLinkJourney, AGameWithAServerOfItsOwnOffersTheWayBackInWordsThatRead) {
    MoveToTheFriendsServer();
    EXPECT_TRUE(OffersToGoBack());
    const Handle<Node> panel =
        ServiceController::Get<UIController>()->CurrentPopup()->Owner().Find("Content/ServerPanel/Panel");
    ASSERT_TRUE(panel);
    InEachLanguage([this, &panel](SupportedLanguage language) {
        for (const std::string_view button : {"Default", "Connect"}) {
            const Handle<Node> found = panel->Find(fmt::format("Row/{}", button));
            ASSERT_TRUE(found) << button;
            const Handle<Label> words = found->GetInChildren<Label>();
            ASSERT_TRUE(words) << button;
            ExpectToReadInTwoLinesAtMost(*words, Kit::Theme::LeastText);
            // "العب هناك" used to break in two: it keeps to one line, where it reads.
            if (language == SupportedLanguage::Arabic && button == "Connect") {
                EXPECT_EQ(words->Layout().LineCount(), 1) << words->Text();
            }
        }
        Look(fmt::format("way-back-{}", Enum::Name(language)));
    });
}

// The shortened fingerprint reads from the left in a text that reads from the right, with its ellipsis where it is
// cut: on its right, where Hebrew had put it on its left, before the first digits. The panel was open in English when
// the language changed, and where it plays and its certificate had stayed in English until it was opened again.
TEST_F(OwnServerLinkJourney, TheServersFingerprintEndsWithItsEllipsisInHebrew) {
    OpenHome();
    Tap("Settings");
    Tap("Server");
    _game->Wait(0.5f);
    const auto labelNamed = [](std::string_view name) {
        for (const Handle<Label>& label : Scenes::FindAll<Label>()) {
            if (label->Owner().Name() == name) {
                return label;
            }
        }
        return Handle<Label>{};
    };
    ASSERT_TRUE(labelNamed("Current"));
    EXPECT_TRUE(labelNamed("Current")->Text().starts_with("Playing on 127.0.0.1:")) << labelNamed("Current")->Text();
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Hebrew).Forget();
    _game->Wait(0.5f);
    const Handle<Label> current = labelNamed("Current");
    const std::string hebrew = Localization::Translate("Server/Current", {{"ADDRESS", ""}});
    EXPECT_TRUE(current->Text().starts_with(hebrew)) << current->Text();
    const Handle<Label> fingerprint = labelNamed("Fingerprint");
    ASSERT_TRUE(fingerprint);
    EXPECT_TRUE(fingerprint->Text().starts_with(Localization::Translate("Server/Fingerprint", {{"FINGERPRINT", ""}})))
        << fingerprint->Text();
    const std::string& text = fingerprint->Text();
    const size_t ellipsis = text.find("\u2026");
    ASSERT_NE(ellipsis, std::string::npos) << text;
    float ellipsisX = 0.f;
    float rightmostDigit = -1e9f;
    for (const PlacedGlyph& glyph : fingerprint->Layout().Glyphs()) {
        const char unit = text[glyph.byteOffset];
        if (glyph.byteOffset == ellipsis) {
            ellipsisX = glyph.cell.x;
        } else if (std::isxdigit(static_cast<unsigned char>(unit)) != 0) {
            rightmostDigit = std::max(rightmostDigit, glyph.cell.x);
        }
    }
    EXPECT_GT(ellipsisX, rightmostDigit) << text;
    Look("fingerprint-he");
}

// Urdu's words on the panel were drawn in Nastaliq at 0.8 of a note's size, about 6 px high in the smallest window:
// they stand as high as the least that reads in the other scripts, on the lines that they need, and the panel with the
// own server's link still holds them, none of them touching another.
TEST_F(OwnServerLinkJourney, TheServerPanelsWordsReadInNastaliqInTheSmallestWindow) {
    _screenSize = {225, 400};
    OpenHome();
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Urdu).Forget();
    _game->Wait(0.5f);
    Tap("Settings");
    Tap("Server");
    _game->Wait(0.5f);
    const Handle<Node> panel =
        ServiceController::Get<UIController>()->CurrentPopup()->Owner().Find("Content/ServerPanel/Panel");
    ASSERT_TRUE(panel);
    const float drawn = Font::Find("Noto Nastaliq Urdu")->Scale();
    ASSERT_LT(drawn, 1.f);
    for (const std::string_view path : {"Own/Note", "Status"}) {
        const Handle<Label> words = ShownLabel(path);
        ASSERT_TRUE(words) << path;
        EXPECT_GE(words->Layout().FontSize() * drawn, Kit::Theme::LeastText - 0.01f) << words->Text();
        EXPECT_FALSE(words->Layout().Overflows()) << words->Text();
    }
    const std::optional<Rect> ink = CanvasQuery::InkOf(*panel);
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->Min().y, 0.f);
    EXPECT_LE(ink->Max().y, static_cast<float>(_screenSize.y));
    ExpectTheScreenToRead("server panel", nullptr);
    Look("urdu-panel");
}

// A friend's server that was down left the panel saying only where the game plays, and Party called it busy, as if
// trying again at once would help. The player is told it can't be reached, and where there is one, the way back.
// Its sign-in's retries were logged as "network reachable=False", the network being there all along.
TEST_F(OwnServerLinkJourney, AFriendsServerThatIsDownIsSaidToBeOutOfReachWithTheWayBack) {
    const LoggedWarnings warnings;
    MoveToTheFriendsServerThatIsDown();
    SeeItOutOfReach("Back to my server is under Server in the settings.");
    EXPECT_TRUE(Shows("Back to my server"));
    const auto blamesTheNetwork = [](const std::string& warning) {
        return warning.find("network reachable") != std::string::npos ||
               warning.find("network is not reachable") != std::string::npos;
    };
    EXPECT_TRUE(std::ranges::none_of(warnings.Seen(), blamesTheNetwork))
        << "a silent server was logged as a network out of reach: "
        << fmt::format("{}", fmt::join(warnings.Seen(), "\n"));
    EXPECT_TRUE(std::ranges::any_of(warnings.Seen(), [](const std::string& warning) {
        return warning.find("the server does not answer") != std::string::npos;
    })) << "the sign-in's retries no longer said why";
}

// Party's word that the server can't be reached, with the way back, reads in every language in the smallest window:
// it names the way back as its button reads, and no word of it is cut or left in English.
TEST_F(OwnServerLinkJourney, ThePartysWordThatTheServerIsOutOfReachReadsInEveryLanguage) {
    _screenSize = {225, 400};
    MoveToTheFriendsServerThatIsDown();
    InEachLanguage([this](SupportedLanguage language) {
        // Its words are matched whole, quotes and all, as they stand on the screen.
        const std::string toast = ServerAway::Toast();
        const auto showsToast = [&] {
            return std::ranges::any_of(CanvasQuery::Texts(),
                                       [&](const CanvasSighting& text) { return text.text == toast; });
        };
        Tap("PartyButton");
        ASSERT_TRUE(_game->WaitUntil(showsToast, 1.f)) << Enum::Name(language);
        _game->Wait(0.5f);
        ExpectTheScreenToRead("server-away", nullptr);
        Look(fmt::format("server-away-{}", Localization::CurrentLanguageCode()));
        ASSERT_TRUE(_game->WaitUntil([&] { return !showsToast(); }, 10.f)) << "the toast stayed";
        _game->Wait(0.5f);
    });
}

// A friend's server that came back once the game had found it out of reach was asked nothing more until the sign-in's
// tries had waited out their round, half a minute. It is asked now and then, and the game signs in there as soon as it
// answers, with nothing for the player to do.
TEST_F(OwnServerLinkJourney, AFriendsServerThatComesBackIsFoundAgainByItself) {
    MoveToTheFriendsServerThatIsDown();
    _friend.Start();
    EXPECT_TRUE(_game->WaitUntil(
        [] { return Reachability::IsOnline() && ServiceController::Get<NakamaService>()->IsAvailable(); }, 12.f))
        << "the game never found the friend's server again";
}

TEST_F(ServerLinkJourney, AServerThatIsDownWithNoWayBackIsSaidToBeOutOfReach) {
    MoveToTheFriendsServerThatIsDown();
    SeeItOutOfReach("Try again once it's back.");
    EXPECT_FALSE(Shows("Back to my server"));
}

// A friend's server that was not running used to be moved to without a word: the game started again and came home
// offline, saying nothing. It is asked first; one that does not answer is said at once, and the game stays where it
// plays, online, with the link's question to ask again.
TEST_F(OwnServerLinkJourney, AFriendsServerThatDoesNotAnswerIsSaidBeforeTheMove) {
    CloseTheFriendsServer();
    StartFromTheLink();
    Tap("Dialog/Canvas/Panel/Row/PlayThere");
    ASSERT_TRUE(Reaches(NoAnswer, 5.f)) << _game->Ui().Dump();
    EXPECT_TRUE(Shows(fmt::format("The server at {} doesn't answer", _friendsAddress)));
    EXPECT_FALSE(Shows(Offer));
    EXPECT_FALSE(Application::RestartRequest());
    EXPECT_FALSE(Backend::ServerChoice::Chosen());
    EXPECT_FALSE(IsPlaying()) << "a screen came up under the answer";
    Look("no-answer");

    Tap("Dialog/Canvas/Panel/Row/Ok");
    ASSERT_TRUE(_game->WaitUntil(IsPlaying, 30.f));
    EXPECT_FALSE(Shows(NoAnswer));
    EXPECT_TRUE(_game->WaitUntil([] { return ServiceController::Get<NakamaService>()->IsAvailable(); }, 30.f))
        << "the game left its own server";

    // The same link, once more, asks again, in place of the word that stands; in Arabic, read from the right.
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.3f);
    IncomingLinks::Open(FriendsLink());
    ASSERT_TRUE(Reaches(Localization::Translate("Server/SwitchTitle"), 2.f));
    Tap("Dialog/Canvas/Panel/Row/PlayThere");
    ASSERT_TRUE(Reaches(Localization::Translate("Server/NoAnswerTitle"), 5.f));
    IncomingLinks::Open(FriendsLink());
    ASSERT_TRUE(Reaches(Localization::Translate("Server/SwitchTitle"), 2.f));
    _game->Wait(0.5f);
    EXPECT_EQ(Scenes::FindAll<ModalDialog>().size(), 1u) << "the word that the server does not answer stayed under it";
    Tap("Dialog/Canvas/Panel/Row/PlayThere");
    EXPECT_TRUE(Reaches(Localization::Translate("Server/NoAnswerTitle"), 5.f));
    EXPECT_FALSE(Application::RestartRequest());
    Look("no-answer-ar");
}

// A friend's server that took the connection and said nothing, as one that has hung does, passed for one that runs:
// the game started again there, loaded for 15 s and came home offline. It is asked what the game asks there first,
// over a connection secured by the link's pin, and one that does not answer that within the time is said before the
// move, as is one that shows another certificate than its link's.
TEST_F(OwnServerLinkJourney, AFriendsServerThatTakesTheConnectionButDoesNotAnswerIsSaidBeforeTheMove) {
    Server::HeldPort silent;
    silent.Listen();
    struct Case {
        const char* What;
        std::string Address;
        std::string Pin;
        const char* Shot;
    };
    const std::string realAddress = _friendsAddress;
    for (const Case& each : {Case{"a server that says nothing", fmt::format("127.0.0.1:{}", silent.Number()),
                                  _friendsPin, "no-answer-silent"},
                             Case{"a server with another certificate", realAddress, std::string(64, 'a'),
                                  "no-answer-other-certificate"}}) {
        _friendsAddress = each.Address;
        _friendsPin = each.Pin;
        if (!_game) {
            StartFromTheLink();
        } else {
            IncomingLinks::Open(FriendsLink());
            ASSERT_TRUE(Reaches(Offer, 2.f)) << each.What;
        }
        Tap("Dialog/Canvas/Panel/Row/PlayThere");
        ASSERT_TRUE(Reaches(NoAnswer, 6.f)) << each.What << "\n" << _game->Ui().Dump();
        EXPECT_FALSE(Application::RestartRequest()) << each.What;
        EXPECT_FALSE(Backend::ServerChoice::Chosen()) << each.What;
        Look(each.Shot);
        Tap("Dialog/Canvas/Panel/Row/Ok");
        _game->Wait(0.5f);
    }
}

// The same in Settings, Server, where a typed address that does not answer is said under the field.
TEST_F(OwnServerLinkJourney, AnAddressThatDoesNotAnswerIsSaidInTheServerPanel) {
    CloseTheFriendsServer();
    OpenHome();
    Tap("Settings");
    Tap("Server");
    _game->Wait(0.5f);
    _game->Type(FriendsLink());
    Tap("ServerPanel/Panel/Row/Connect");
    ASSERT_TRUE(Reaches("That server doesn't answer.", 5.f)) << _game->Ui().Dump();
    EXPECT_FALSE(Application::RestartRequest());
    EXPECT_FALSE(Backend::ServerChoice::Chosen());
    Look("no-answer-panel");

    // It reads whole under the field in every language.
    Handle<Label> status;
    for (const Handle<Label>& label : Scenes::FindAll<Label>()) {
        if (label->Owner().Name() == "Status") {
            status = label;
        }
    }
    ASSERT_TRUE(status);
    InEachLanguage([this, &status](SupportedLanguage language) {
        EXPECT_EQ(status->Text(), Localization::Translate("Server/NoAnswerHere")) << Enum::Name(language);
        EXPECT_GE(status->Layout().FontSize(), Kit::Theme::SmallText * 0.9f)
            << Enum::Name(language) << ": \"" << status->Text() << "\"";
        if (language == SupportedLanguage::Finnish || language == SupportedLanguage::Arabic) {
            Look(fmt::format("no-answer-panel-{}", Localization::CurrentLanguageCode()));
        }
    });
}

// The server answers: the panel says nothing of being out of reach.
TEST_F(OwnServerLinkJourney, TheGamesOwnServerThatAnswersIsNotSaidToBeOutOfReach) {
    Reachability::FollowDesktop();
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return ServiceController::Get<NakamaService>()->IsAvailable(); }, 30.f));
    Tap("Settings");
    Tap("Server");
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Playing on 127.0.0.1:"));
    EXPECT_FALSE(Shows("can't reach"));
}

} // namespace
} // namespace Corvel
