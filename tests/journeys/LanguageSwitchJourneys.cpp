/*
 * Changes the game's language while it runs, then checks that no English is left on the screens
 * and that translated words still fit their buttons and tags. Each test first brings the game to
 * the state it wants to read, such as home or a running match, and only then calls ChooseLanguage,
 * so texts already on the screen have to change too. What stands there afterwards is read back
 * through CanvasQuery as texts with paths and rectangles. The fixtures build on one another, and
 * the lists at the end give each its own languages.
 */
#include "appservices/localization/LanguageManager.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Enum.h"
#include "engine/data/TimeSpan.h"
#include "engine/input/Key.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/notifications/DeathNoticeView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "journeys/EnglishLeftovers.h"
#include "journeys/HomeJourney.h"
#include "meta/chapters/ChapterDataModel.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/home/events/EventButtonsGroupController.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Corvel {
namespace {

/// A screen to open from where the player stands, read, and leave.
struct ScreenVisit {
    // Ends the name handed to Look, so two visits to one place need two names, as home and
    // home-again have.
    std::string_view name;
    // Empty to read what already stands on the screen, without a tap or a wait.
    std::string_view open;
    // Empty to stay on the screen, from which the next visit's open path then has to be reachable.
    std::string_view close;
};

/// A player who chooses another language while the game runs reads every screen in it afterwards.
class LanguageSwitchJourney : public HomeJourney, public testing::WithParamInterface<SupportedLanguage> {
protected:
    /// Through the debug menu's language, the one choice that the game offers while it runs.
    void ChooseLanguage(SupportedLanguage language) {
        _game->Press(Key::F1);
        _game->Wait(1.f);
        _game->Tap("Content/General/Header");
        _game->Wait(0.5f);
        const auto current = [] { return ServiceController::Get<LanguageManager>()->GetCurrentLanguage(); };
        // The language is asked for again before each step, so a game already in the wanted one
        // gets no tap. The number of languages bounds the taps: a language that the button does
        // not reach ends at the assertion below instead of in an endless loop.
        for (int step = 0; current() != language && step < static_cast<int>(Enum::Values<SupportedLanguage>().size());
             ++step) {
            _game->Tap("General/Body/Language/Heading/Next");
            _game->Wait(0.2f);
        }
        ASSERT_EQ(current(), language);
        // ExpectNoEnglish reads every text that CanvasQuery reports, so the menu has to be gone
        // before a screen is read.
        _game->Tap("Debugger/Window/Header/Close");
        _game->Wait(2.f);
    }

    void ReadScreens(std::initializer_list<ScreenVisit> screens) {
        EnglishLeftovers english;
        english.AddCountries({"US", "CA", "MX", "FR", "DE", "JP"});
        for (const ScreenVisit& screen : screens) {
            SCOPED_TRACE(screen.name);
            if (!screen.open.empty()) {
                Tap(screen.open);
                _game->Wait(1.f);
            }
            ExpectNoEnglish(screen.name, english);
            if (!screen.close.empty()) {
                Tap(screen.close);
            }
        }
    }

    void ExpectNoEnglish(std::string_view screen, const EnglishLeftovers& english) {
        const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
        // A screen that failed to appear holds no English either and would pass the loop below, so
        // at least four texts have to show.
        EXPECT_GT(texts.size(), 3u) << screen << " shows next to nothing";
        for (const CanvasSighting& text : texts) {
            EXPECT_FALSE(english.Contains(text.text)) << screen << " in " << Localization::CurrentLanguage()
                                                      << " still reads \"" << text.text << "\" at " << text.path;
        }
        Look(fmt::format("{}-{}", Localization::CurrentLanguageCode(), screen));
    }

    // Home has to be on the screen when this is called, which is why the walks before it end
    // there.
    void PlayAndRead(const EnglishLeftovers& english) {
        PlayFromHome();
        _game->Wait(1.f);
        ExpectNoEnglish("match", english);
    }

    /// Home as a player who has entered the chapters sees it.
    void OpenChaptersHome() {
        ConfigureVariant("chapters");
        // Tests repeat for each language, so a later one in the same process may find the scene's
        // name already taken.
        if (!Scenes::IsRegistered(ChaptersController::SceneName)) {
            Scenes::Register(std::string(ChaptersController::SceneName), [](Node&) {});
        }
        OpenHome();
        ChapterDataModel::Instance().SetModeEntered(true);
        ChapterDataModel::Instance().SetLatestProgressionMode(ProgressionMode::Chapter);
        ChapterDataModel::Instance().SetClaimedRewards(-1);
        // The model was written in the running game; the relaunch lets home be built from the new
        // values rather than from those it opened with.
        Relaunch();
    }

    static bool IsHome() {
        return ServiceController::Get<UIController>()->CurrentScreen()->TypeName() == "HomeScreenView";
    }
};

TEST_P(LanguageSwitchJourney, EveryScreenReadsInTheLanguageChosenWhileTheGameRuns) {
    OpenHome();
    ChooseLanguage(GetParam());
    // Home is read twice, first with the texts that stood through the change and then after a walk
    // through the other tabs.
    ReadScreens({
        {"home", "", ""},
        {"settings", "Settings", "Close"},
        {"shop", "Bar/Shop", ""},
        {"heroes", "Bar/Characters", ""},
        {"missions", "Bar/Missions", ""},
        {"world", "Bar/World", ""},
        {"home-again", "Bar/Home", ""},
    });
    PlayAndRead(EnglishLeftovers());
}

TEST_P(LanguageSwitchJourney, TheFirstWeekPanelReadsInTheLanguageChosenWhileTheGameRuns) {
    ConfigureVariant("first-week");
    Boot(1);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 20.f));
    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    Tap(Shows("/Claim") ? "Claim" : "Continue");
    ASSERT_TRUE(_game->WaitUntil(IsHome, 20.f));
    // The panel's English line has to be there before the change, or the reading below would prove
    // nothing about the panel.
    ASSERT_TRUE(Reaches("Play 2 games"));
    ChooseLanguage(GetParam());
    ReadScreens({{"first-week", "", ""}});
    PlayAndRead(EnglishLeftovers());
}

TEST_P(LanguageSwitchJourney, TheChaptersReadInTheLanguageChosenWhileTheGameRuns) {
    OpenChaptersHome();
    ChooseLanguage(GetParam());
    ReadScreens({{"chapters-home", "", ""}, {"missions", "Bar/Missions", ""}, {"chapters-home-again", "Bar/Home", ""}});
}

// A language chosen in the middle of a match reaches the texts that stand on its screen, and not only those that the
// match writes again: nobody paints here, so the ranking is never filled again.
class MatchLanguageSwitchJourney : public LanguageSwitchJourney {};

TEST_P(MatchLanguageSwitchJourney, TheMatchReadsInALanguageChosenInIt) {
    StartEmptyMatch({0.f, 0.f});
    _game->Steer(std::nullopt);
    _game->Wait(1.f);
    // The ranking's English row has to stand before the change, so that the check for its
    // translation is about a text that was already there.
    ASSERT_TRUE(Shows("You"));
    ChooseLanguage(GetParam());
    ExpectNoEnglish("match-chosen-in-it", EnglishLeftovers());
    EXPECT_TRUE(Shows(Localization::Translate("You")));

    // The card that tells how a run ended stays a couple of seconds, in which the desktop's language may change.
    const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<GameScreenView>();
    ASSERT_TRUE(screen && screen->DeathNotice());
    screen->DeathNotice()->Show(DeathReason::fire_tower, nullptr, {});
    _game->Wait(0.3f);
    // ChooseLanguage would outlast the card: its fixed waits alone come to 1 + 0.5 + 2 = 3.5
    // seconds. The manager is called directly instead, and since the match is already in the
    // chosen language, the change goes back to English. The call's result is not awaited; the 0.3
    // seconds after it give the change time to arrive.
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.3f);
    ASSERT_TRUE(screen->DeathNotice()->IsShown());
    EXPECT_TRUE(Shows(Localization::Translate("Hud/Death/FireTower")));
}

/// The home's buttons in the languages whose words run longest.
class HomeButtonsJourney : public LanguageSwitchJourney {
protected:
    /// A button's own words lie on its face; a badge on its corner stands out of it on purpose, and so may the
    /// active tab's title, over the bar beside the tab.
    static void ExpectLabelsOnTheirButtons() {
        // In pixels, on each side: on a face from x 100 to 300, a text from 99 to 301 passes and
        // one that ends at 302 fails.
        constexpr float Slack = 1.f;
        const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
        int labels = 0;
        for (const CanvasSighting& button : CanvasQuery::Buttons()) {
            const bool isTab = button.path.starts_with("UI/NavBar/");
            for (const CanvasSighting& text : texts) {
                // The slash after the button's path keeps a button at Home/Play from claiming the
                // texts of Home/PlayAgain. A tab is excused for its own Title alone; its other
                // texts are still measured.
                if (!text.path.starts_with(button.path + "/") || text.path.find("/Badge") != std::string::npos ||
                    (isTab && text.path == button.path + "/Title")) {
                    continue;
                }
                ++labels;
                const Rect& face = button.rect;
                EXPECT_TRUE(text.rect.x >= face.x - Slack && text.rect.XMax() <= face.XMax() + Slack &&
                            text.rect.y >= face.y - Slack && text.rect.YMax() <= face.YMax() + Slack)
                    << "\"" << text.text << "\" at " << text.path << " runs past the edge of " << button.path;
            }
        }
        // Had no text matched a button's path, the loops would have checked nothing and passed.
        EXPECT_GE(labels, 3) << "the home shows next to no labelled button";
        // A text can lie within its button's face and still be too long for its own box. These
        // come from the whole canvas, on a button or not.
        for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
            ADD_FAILURE() << "\"" << text.text << "\" does not fit " << text.path;
        }
    }

    /// The XP road's claim stands over its card, wider than the card, and inside the window.
    void ExpectTheClaimOverTheXpCard() const {
        const auto card = CanvasQuery::FindButton("XpRoad/Face/Card");
        const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
        const auto claim = std::ranges::find_if(
            texts, [](const CanvasSighting& text) { return text.path.ends_with("XpRoad/Face/Claim"); });
        ASSERT_TRUE(card);
        ASSERT_NE(claim, texts.end()) << "the claim shows";
        // Pixels count from the bottom left.
        EXPECT_GE(claim->rect.y, card->rect.YMax()) << "\"" << claim->text << "\" stands over the card";
        // Two opposite corners place the whole rectangle: in a window 540 wide, a claim from x 500
        // to 560 has its Max outside and fails.
        const Rect window =
            Rect::FromMinSize({0.f, 0.f}, {static_cast<float>(_screenSize.x), static_cast<float>(_screenSize.y)});
        EXPECT_TRUE(window.Contains(claim->rect.Min()) && window.Contains(claim->rect.Max()))
            << "\"" << claim->text << "\" leaves the window";
    }
};

TEST_P(HomeButtonsJourney, EveryLabelOfTheHomesButtonsFitsOnItsButton) {
    OpenHome();
    // The XP road's button shows, with its claim.
    CurrenciesController::AddCurrency(Currency::XP, 4000, Placement::debug);
    ChooseLanguage(GetParam());
    ASSERT_TRUE(IsHome());
    // ExpectLabelsOnTheirButtons cannot miss a button that does not show, so the ones that matter
    // here are required by name first.
    ASSERT_TRUE(Shows("PartyButton/Title"));
    ASSERT_TRUE(Shows("XpRoad/Face/Card"));
    ExpectLabelsOnTheirButtons();
    ExpectTheClaimOverTheXpCard();
    Look(fmt::format("{}-home", Localization::CurrentLanguageCode()));
}

TEST_P(HomeButtonsJourney, EveryLabelOfTheChaptersHomesButtonsFitsOnItsButton) {
    OpenChaptersHome();
    ChooseLanguage(GetParam());
    ASSERT_TRUE(IsHome());
    ExpectLabelsOnTheirButtons();
    Look(fmt::format("{}-chapters-home", Localization::CurrentLanguageCode()));
}

/// The countdowns under the home's event buttons, which stand at the screen's sides, in the languages whose units run
/// longest: a long time shrinks in its tag rather than run off the screen.
class HomeEventTimersJourney : public HomeButtonsJourney {};

TEST_P(HomeEventTimersJourney, TheEventCountdownsStayOnTheScreen) {
    OpenHome();
    ChooseLanguage(GetParam());
    const auto home = ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>();
    const auto group = home->Owner().GetInChildren<EventButtonsGroupController>();
    group->UnbindFeatures();
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    for (const EventId id : {EventId::DynamicSpecialOffer, EventId::TeamBattle}) {
        // The spare half minute keeps the countdown at 23 hours and 59 minutes, as 23:59:29.5 are
        // left after the wait below.
        group->GetEventButton(id)->Initialize(now + TimeSpan(23, 59, 30), /*hasDate=*/true);
    }
    _game->Wait(0.5f);
    // The tag's pill stands out of its text by its padding on either side.
    const float padding = Kit::Theme::Gap * Screen::Size().y / Kit::Theme::ScreenHeight;
    int timers = 0;
    for (const CanvasSighting& text : CanvasQuery::Texts()) {
        if (text.path.find("/Events/") == std::string::npos || text.path.find("/Tag/") == std::string::npos) {
            continue;
        }
        ++timers;
        // The padding is the theme's gap scaled to the screen's height: a gap of 12 in a theme
        // 1920 high would make 6 pixels on a screen 960 high, and the text would have to keep
        // those 6 from either side.
        EXPECT_TRUE(text.rect.x >= padding && text.rect.XMax() <= Screen::Size().x - padding)
            << "\"" << text.text << "\" at " << text.path << " runs off the screen";
    }
    EXPECT_EQ(timers, 2);
    Look(fmt::format("{}-home-events", Localization::CurrentLanguageCode()));
}

// GoogleTest does not run a base fixture's tests for a derived one, so each fixture is listed by
// itself and may take other languages.
INSTANTIATE_TEST_SUITE_P(Languages, HomeEventTimersJourney,
                         testing::Values(SupportedLanguage::Polish, SupportedLanguage::German,
                                         SupportedLanguage::Ukrainian, SupportedLanguage::Arabic),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Languages, HomeButtonsJourney,
                         testing::Values(SupportedLanguage::Arabic, SupportedLanguage::Japanese,
                                         SupportedLanguage::German, SupportedLanguage::Russian),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSwitchJourney,
                         testing::Values(SupportedLanguage::Arabic, SupportedLanguage::Japanese,
                                         SupportedLanguage::German),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

// English cannot join this list: ExpectNoEnglish would object to the match's own texts, and the
// test's last change, to English, would change nothing.
INSTANTIATE_TEST_SUITE_P(Languages, MatchLanguageSwitchJourney,
                         testing::Values(SupportedLanguage::TagalogFilipino, SupportedLanguage::Arabic),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

} // namespace
} // namespace Corvel
