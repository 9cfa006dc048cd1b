/*
 * Plays the home screen and what is reached from it, such as the settings, the invite, the profile
 * and a lost match's level end, and checks both what the screen shows and what the controllers
 * hold. Configuration goes in before `OpenHome` boots the game, and services are asked for after
 * it. Input comes as taps and keys through `_game`, as raw events posted to `Input` where the
 * timing within a press matters, or as direct calls to a controller. The fixture's `Tap` waits
 * after the tap, so `_game->Tap` is used where the moment right after it counts. Balances are
 * often read just before the step under test and compared with what they are afterwards.
 */
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "flow/GameReloader.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "journeys/HomeJourney.h"
#include "journeys/LoggedWarnings.h"
#include "meta/home/AppRateController.h"
#include "meta/home/GameAbandonmentController.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenAuthorityChecker.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/authority/HomeScreenAuthorityController.h"
#include "meta/home/config/GameAbandonmentConfig.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/home/events/EventButtonsGroupController.h"
#include "meta/home/events/HomeEventButtonBinding.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "meta/home/invite/FakeInviteController.h"
#include "meta/home/settings/SettingsDataModel.h"
#include "meta/home/settings/SupportLink.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "meta/offers/ShopController.h"
#include "meta/offers/UpdateAvailableController.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldLeagueController.h"
#include "sdk/ads/Placement.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/rating/AppRaterDialog.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/GeneralToastView.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Corvel {

namespace {

// Has to be configured before `OpenHome`, as the settings' friends entry depends on it.
constexpr std::string_view PartyModeOff =
    R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"IsEnabled": false}})";

// Stands in the queue of home screen checkers and counts its turns. It answers false, as one that
// has nothing to show, so its count tells whether the checkers before it let the run through.
class Interruption final : public HomeScreenAuthorityChecker {
public:
    int Asked = 0;

    bool CheckAndShow() override {
        ++Asked;
        return false;
    }
};

TEST_F(HomeJourney, HomeShowsTheCountryAndTwoTapsStartOneMatch) {
    OpenHome();
    ServiceController::Get<WorldController>()->SetCurrentPlayerFillingProgressInt(42);
    // The home screen is closed and opened again after the change, so that the test does not
    // depend on an open screen following the new value.
    ServiceController::Get<UIController>()->CloseTopScreen();
    ServiceController::Get<HomeController>()->DebugForceOpen();
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("UNITED STATES"));
    EXPECT_TRUE(Shows("42%"));
    Look("home");

    // No game time passes between the two calls, so the second comes before the first has led
    // anywhere. Both counts below must still be 1: the match's own and the one that the invite
    // goes by.
    ServiceController::Get<HomeController>()->OnPlayClicked();
    ServiceController::Get<HomeController>()->OnPlayClicked();
    _game->Wait(2.f);
    EXPECT_EQ(Match().GameCountThisSession(), 1);
    EXPECT_EQ(ServiceController::Get<FakeInviteController>()->Model.GameCount(), 1);
}

TEST_F(HomeJourney, AfterALossEnterTakesTheNextGameAndEscapeTheMenu) {
    OpenHome();
    PlayFromHome();
    // Answers a bool for the caller to assert on, as gtest's ASSERT macros work only in functions
    // that return nothing. The player is stopped first, so that no movement interferes with the
    // death.
    const auto lose = [this] {
        Local().SetMovementEnabled(false, &Match());
        Local().Die({.Reason = DeathReason::hit_own_trail, .Killer = Local()});
        return Reaches("Next game", 10.f);
    };
    // Prizes on the bar are claimed first.
    Local().SetZonePercent(30.f);
    // The level end offers prizes for the share painted, so the share is both set and announced
    // before the player dies.
    Local().PercentUpdated.Raise(Local(), 30.f, 0.f, false);
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    ASSERT_TRUE(lose());
    ASSERT_TRUE(Shows("Claim"));
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([this] { return !Shows("Claim"); }, 1.f));
    // The Enter that claims must not also start the next game: one press, one step.
    EXPECT_FALSE(Match().IsInGame());
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), coins);
    ASSERT_TRUE(Reaches("Back to menu"));
    Look("loss-claimed");
    // Well before the countdown would start it by itself.
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().IsInGame() && Local().IsStarted(); }, 1.5f));
    EXPECT_EQ(Match().GameCountThisSession(), 2);

    // No share is set for the second match, and the test goes for the menu without a claim.
    ASSERT_TRUE(lose());
    ASSERT_TRUE(Reaches("Back to menu"));
    // While the next game counts down, a touch on the country or the prizes does not take the player home: only the
    // line of the way back does.
    _game->Tap(Vector2(270.f, 400.f));
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Next game"));
    _game->Press(Key::Escape);
    // Both halves are needed: "Play" alone could match some other text while the level end is
    // still open.
    EXPECT_TRUE(_game->WaitUntil([this] { return Shows("Play") && !Shows("Next game"); }, 3.f));
    EXPECT_FALSE(Match().IsInGame());
    EXPECT_EQ(Match().GameCountThisSession(), 2);
}

// Escape goes back to the menu from a lost match's level end, as from every other, while the next game counts down:
// with prizes waiting it claims them first, and never starts the next game.
TEST_F(HomeJourney, AfterALossEscapeGoesHomeWithThePrizesClaimed) {
    OpenHome();
    // All three rounds run in one session, with the plain loss in the middle, so a claim is tried
    // both on a fresh game and after a level end that had nothing to claim.
    for (const bool withPrizes : {true, false, true}) {
        SCOPED_TRACE(withPrizes ? "with prizes" : "without prizes");
        PlayFromHome();
        // Read once the match has begun, so it already counts this round's match. Any increase
        // later means that a next game was started.
        const int games = Match().GameCountThisSession();
        // The two balances are added up, so a prize in either of them shows.
        const auto wealth = [] {
            return CurrenciesController::GetCurrency(Currency::CO) + CurrenciesController::GetCurrency(Currency::GE);
        };
        const std::int64_t before = wealth();
        if (withPrizes) {
            ASSERT_NO_FATAL_FAILURE(LoseWithPrizes(30.f));
        } else {
            Local().SetMovementEnabled(false, &Match());
            Local().Die({.Reason = DeathReason::hit_own_trail, .Killer = Local()});
            // The way back must be on the screen before Escape is pressed, and the next game on
            // offer, or the test would not meet the countdown.
            ASSERT_TRUE(Reaches("Back to menu", 10.f));
            ASSERT_TRUE(Shows("Next game"));
        }
        Look(withPrizes ? "loss-with-prizes" : "loss");
        _game->Press(Key::Escape);
        const auto ui = ServiceController::Get<UIController>();
        ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(ui->TryGetCurrentScreen<HomeScreenView>()); }, 5.f))
            << _game->State().Dump();
        // Well past the countdown that would have started the next game.
        _game->Wait(8.f);
        EXPECT_FALSE(Match().IsInGame());
        EXPECT_EQ(Match().GameCountThisSession(), games);
        EXPECT_TRUE(ui->TryGetCurrentScreen<HomeScreenView>());
        if (withPrizes) {
            EXPECT_GT(wealth(), before) << "the prizes were claimed";
        }
        // Coming home may open popups of its own, which would cover the Play button that the next
        // round taps. The bound of four keeps a popup that does not close from holding the loop
        // for good.
        for (int popup = 0; popup < 4 && ui->CurrentPopup(); ++popup) {
            _game->Press(Key::Escape);
            _game->Wait(1.f);
        }
    }
}

/// The window lets go of a button held down when it loses the focus: the player never let go over it, so it is no
/// click, and the gift under it stays for a click of the player's own.
TEST_F(HomeJourney, AButtonHeldDownAsTheWindowLosesTheFocusIsNotClicked) {
    OpenHome();
    Tap("Bar/Shop");
    const auto gift = CanvasQuery::FindButton("FreeDeal/Card");
    ASSERT_TRUE(gift);
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    Input::PostPointerMove(gift->reach);
    Input::PostPointerButton(true);
    // Gives the press time to be handled on its own; press and release in one moment would test
    // something else.
    _game->Wait(0.2f);
    // As the window does when the focus goes.
    Input::PostReleaseAll();
    _game->Focus(false);
    _game->Wait(1.f);
    _game->Focus(true);
    _game->Wait(1.f);
    // Neither paid nor opened: the balance and the empty popup name together show that the release
    // was not taken for a click.
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins);
    EXPECT_EQ(CurrentPopup(), "");
    _game->Tap("FreeDeal/Card");
    _game->Wait(1.f);
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), coins) << "the player's own click takes the gift";
}

// The lost level end goes on into the next game by itself: an Enter meant for it that comes as the match takes its
// place, held down or pressed again and again as a key repeats, is nobody's in the match; the next one is the match's.
TEST_F(HomeJourney, AnEnterMeantForTheLostLevelEndIsNobodysInTheMatchThatTookItsPlace) {
    ASSERT_NO_FATAL_FAILURE(LoseAndClaimUpToTheNextGame());
    const int games = Match().GameCountThisSession();
    // Pressed while the level end still stands, and held until the count of games shows that the
    // match has taken over.
    Input::PostKey(Key::Enter, true);
    ASSERT_TRUE(_game->WaitUntil([&] { return Match().GameCountThisSession() > games; }, 6.f));
    for (int repeat = 0; repeat < 5; ++repeat) {
        // Posting a key that is down is its repeat.
        Input::PostKey(Key::Enter, true);
        _game->Wait(0.05f);
        // The match may see the key neither as held nor as newly pressed, through five repeats in
        // its first quarter of a second.
        EXPECT_FALSE(Input::IsKeyHeld(Key::Enter) || Input::WasKeyPressed(Key::Enter)) << "repeat " << repeat;
    }
    // The release ends the old press. It gets a moment of its own, so that what follows counts as
    // a new press and not as one more repeat.
    Input::PostKey(Key::Enter, false);
    _game->Wait(0.1f);
    Input::PostKey(Key::Enter, true);
    _game->Wait(0.05f);
    EXPECT_TRUE(Input::IsKeyHeld(Key::Enter)) << "a new press is the match's";
    Input::PostKey(Key::Enter, false);
    _game->Wait(0.1f);
}

/// A click or a double click, as a mouse sends it, on a level end's Claim: the prizes are paid once, and the second
/// click, which falls on the tap that hurries the claim along, leaves the next game on offer.
TEST_F(HomeJourney, AClickOrADoubleClickOnClaimPaysOnceAndLeavesTheNextGameOnOffer) {
    for (const int clicks : {1, 2}) {
        SCOPED_TRACE(clicks);
        // Each round boots afresh, so the second does not start from what the first was paid.
        OpenHome();
        PlayFromHome();
        LoseWithPrizes();
        // Lets the level end settle, so that the button is looked up where it will be clicked.
        _game->Wait(1.f);
        const auto claim = CanvasQuery::FindButton("Claim");
        ASSERT_TRUE(claim);
        const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
        for (int click = 0; click < clicks; ++click) {
            // The place found before the first click serves the second too, since the button
            // itself may be gone by then. The clicks come a twentieth of a second apart.
            Input::PostPointerMove(claim->reach);
            Input::PostPointerButton(true);
            Input::PostPointerButton(false);
            _game->Wait(0.05f);
        }
        _game->Wait(3.f);
        // The prize for the default share of 30 percent. A second payment would make it 1200.
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO) - coins, 600);
        EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<LevelEndScreenView>());
        EXPECT_TRUE(Shows("Next game"));
    }
}

TEST_F(HomeJourney, TheNextGameWaitsForAPlayerLookingElsewhere) {
    ASSERT_NO_FATAL_FAILURE(LoseAndClaimUpToTheNextGame());
    _game->Focus(false);
    // Far longer than the countdown, which elsewhere in these tests brings the next game within
    // six seconds.
    _game->Wait(30.f);
    EXPECT_FALSE(Match().IsInGame()) << "the countdown stands still while the window has no focus";
    EXPECT_TRUE(Shows("Next game"));

    // A game started just before the player turned away waits for them from its first moment.
    _game->Focus(true);
    _game->Press(Key::Enter);
    // The focus goes straight after the key, before the match has started, so there is no moment
    // in which it runs with the player looking on.
    _game->Focus(false);
    ASSERT_TRUE(_game->WaitUntil([] { return Match().IsInGame() && Local().IsStarted(); }, 5.f));
    _game->Wait(0.2f);
    // The place is compared exactly, not within a tolerance: a match that waits does not move the
    // player at all.
    const Vector2 away = Local().Position2D();
    _game->Wait(3.f);
    EXPECT_EQ(Local().Position2D(), away);
    _game->Focus(true);
    _game->Wait(1.f);
    EXPECT_EQ(Local().Position2D(), away) << "the pause panel waits for the player's answer";
    _game->Press(Key::Escape);
    // Moving more than one unit shows that the match runs again, and not merely that the panel has
    // closed.
    EXPECT_TRUE(_game->WaitUntil([&] { return Distance(Local().Position2D(), away) > 1.f; }, 5.f));
}

TEST_F(HomeJourney, OnlyAVideoWatchedToItsEndStartsBigger) {
    OpenHome();
    Tap("StartBigger");
    // Closing the video early must leave no trace: no match asked for, and no reward noted that a
    // later start could use up.
    Tap("CloseAd");
    EXPECT_FALSE(Match().IsPlayRequested());
    EXPECT_FALSE(Match().TookStartRV());

    _game->Wait(1.f);
    Tap("StartBigger");
    // The limit covers the video played to its end as well as the landing.
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 8.f));
    _game->Wait(0.5f);
    Look("started-bigger");
    EXPECT_GT(Local().ZonePercent(), 3.f);
}

TEST_F(HomeJourney, ASmallShortfallCanBeMadeUpByAVideo) {
    Configure(
        R"({"Corvel.CharacterPowers.Monetization.CharacterPowersRVConfig": {"IsEnabled": true, "NotEnoughMaxGE": 10}})");
    OpenHome();
    // The shortfall of 8 lies within the configured limit of 10, so a video is offered for it.
    ServiceController::Get<NotEnoughPopUpController>()->Show(Currency::GE, 8, Placement::debug, {});
    _game->Wait(0.7f);
    Look("not-enough-video");
    Tap("Video");
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));
    // The game begins with 35, and the video pays just what was missing, which makes 43.
    EXPECT_EQ(Gems(), 35 + 8);
}

TEST_F(HomeJourney, ACompletedWorldShowsTheLeagueAndNoCountry) {
    OpenHome();
    WorldDataModel::Instance().SetIsInWorldCompletedMode(true);
    const auto league = ServiceController::Get<WorldLeagueController>();
    league->Enroll();
    league->AddCrowns(17);
    // The screen is opened anew only after the mode, the enrolment and the crowns are set, so that
    // it comes up with all three.
    ServiceController::Get<UIController>()->CloseTopScreen();
    ServiceController::Get<HomeController>()->DebugForceOpen();
    _game->Wait(1.f);
    EXPECT_FALSE(Shows("CountryProgress"));
    EXPECT_TRUE(Shows("Crown"));
    Look("home-league");
}

TEST_F(HomeJourney, TheClassicHomeAndItsPopupsWork) {
    ConfigureVariant("classic-home");
    // Without party mode the settings' friends entry opens the invite.
    Configure(PartyModeOff);
    OpenHome();
    Look("home-classic");
    Tap("Settings");
    Tap("Friends");
    EXPECT_TRUE(Shows("0/5 invited"));
    Look("invite-classic");
    Tap("Close");
    EXPECT_EQ(CurrentPopup(), "SettingsPopupViewV2");
    Tap("Close");

    PlayFromHome();
    // Two minutes away from a running match count as leaving it: the game comes back to the menu
    // and not into the match.
    _game->Suspend(120.0);
    EXPECT_TRUE(Reaches("/Play\""));
    EXPECT_EQ(GameAbandonmentController::LastAbandonmentOutcome, AbandonmentOutcome::Menu);

    Reachability::SetOnline(false);
    _game->Wait(1.f);
    Tap("Play");
    Look("offline-classic");
    Reachability::SetOnline(true);
    // The connection is back before Retry is tapped. The match is then asked for by a Play of its
    // own.
    Tap("Retry");
    PlayFromHome();
    EXPECT_TRUE(Match().IsInGame());
}

TEST_F(HomeJourney, EscapeClosesOnlyTheFrontmostPanel) {
    OpenHome();
    Tap("Settings");
    Tap("Privacy");
    // What is left in front after each Escape: first the settings, with the privacy panel gone,
    // then nothing.
    for (const char* left : {"SettingsPopupViewV2", ""}) {
        _game->Press(Key::Escape);
        _game->Wait(1.f);
        EXPECT_EQ(CurrentPopup(), left);
    }
}

TEST_F(HomeJourney, SettingsAreKeptAndTheSupportLinkNamesNoDevice) {
    Configure(R"({"Corvel.SocialLinks.SocialLinksConfig": {"SupportLink": "https://help.example/?a=b"}})");
    OpenHome();
    Tap("Settings");
    Look("settings");
    // Made once and asked after each tap, so it reads the settings as they stand and keeps no copy
    // of them.
    const SettingsDataModel model;
    Tap("Music");
    // The tap lands on the slider's middle, which sets half the volume; the tolerance leaves room
    // for where exactly it falls.
    EXPECT_NEAR(model.MusicVolume(), 0.5f, 0.05f);

    // No wait follows this tap, so the next one comes while the knob still moves. If that one
    // counted too, the map would be back on the left.
    _game->Tap("Minimap");
    Tap("Minimap");
    EXPECT_TRUE(model.IsMinimapOnRight()) << "a tap while the knob glides is ignored";
    // With no pad there is nothing to vibrate, with no server no friends, and a link that is not configured has no
    // button.
    EXPECT_FALSE(Shows("/Vibration\""));
    EXPECT_FALSE(Shows("/Friends\""));
    EXPECT_TRUE(Shows("/Help\""));
    EXPECT_FALSE(Shows("/Community\""));

    const std::string link = SupportLink::Build();
    // The configured link already has a query, so whatever is added to it must join with `&`. A
    // second `?` would break it.
    EXPECT_EQ(std::ranges::count(link, '?'), 1);
    EXPECT_EQ(link.find(DeviceInfo::UniqueIdentifier()), std::string::npos);
}

TEST_F(HomeJourney, TheRatingPromptTakesStarsOrANoAndComesOnceAtATime) {
    OpenHome();
    const auto rater = ServiceController::Get<AppRateController>();
    // Asked for twice with no time between, before the first dialog could be seen on the screen.
    // Just one may come of it.
    rater->TriggerPrompt();
    rater->TriggerPrompt();
    _game->Wait(0.5f);
    ASSERT_TRUE(Sdk::AppRaterDialog::IsShown());
    EXPECT_EQ(Scenes::FindAll<Sdk::AppRaterDialog>().size(), 1u);
    ExpectTheDeclineInItsPanel(Scenes::FindAll<Sdk::AppRaterDialog>().front()->Owner(), "Canvas/Panel/Decline");
    Look("rating");
    Tap("Star4");
    _game->Wait(0.3f);
    EXPECT_TRUE(Shows("Thank you!"));
    Look("rating-thanks");
    _game->Wait(1.5f);
    // Nothing is tapped after the star: the thanks go away by themselves.
    EXPECT_FALSE(Sdk::AppRaterDialog::IsShown());

    rater->TriggerPrompt();
    _game->Wait(0.5f);
    // A prompt that was answered can be called up again, and Escape is the no. It must not reach
    // the home screen behind.
    _game->Press(Key::Escape);
    _game->Wait(0.3f);
    EXPECT_FALSE(Sdk::AppRaterDialog::IsShown());
    EXPECT_EQ(CurrentPopup(), "") << "the key went to the prompt alone";

    // Enter gives all five stars, as the row reads from left to right.
    rater->TriggerPrompt();
    _game->Wait(0.5f);
    _game->Press(Key::Enter);
    _game->Wait(0.3f);
    EXPECT_TRUE(Shows("Thank you!"));
    Look("rating-enter");
    _game->Wait(1.5f);
    EXPECT_FALSE(Sdk::AppRaterDialog::IsShown());
    EXPECT_EQ(CurrentPopup(), "") << "the key went to the prompt alone";
}

TEST_F(HomeJourney, ACodePaysOnce) {
    OpenHome();
    const auto redeem = [this](std::string_view code) {
        Tap("Codes");
        // Typed without a tap on the field, which has the focus as soon as the panel opens.
        _game->Type(code);
        Tap("Redeem");
    };
    const std::int64_t gems = Gems();
    Tap("Settings");
    // The space and the small letters are part of the test: the code is cleaned before it is
    // looked up. The second try, in capitals, must therefore count as the same code and not be
    // paid again.
    redeem(" welcome");
    EXPECT_EQ(Gems(), gems + 20);
    EXPECT_EQ(CurrentPopup(), "");

    // A code that pays closes the settings too, so they are opened again for the second try.
    Tap("Settings");
    redeem("WELCOME");
    EXPECT_TRUE(Shows("already"));
    EXPECT_EQ(Gems(), gems + 20);
    Look("code");
}

TEST_F(HomeJourney, TheCodeAndServerPanelsWaitForTextBeforeTheySendIt) {
    // One row for each panel: what opens it, where it stands, its field and its button, then the
    // text that a refused entry brings and the one that stands there until something is sent.
    const struct {
        const char* opener;
        const char* panel;
        const char* field;
        const char* send;
        const char* refusal;
        const char* hint;
    } panels[] = {
        {"Codes", "CodePanel/Panel", "Code", "Redeem", "does not exist", "Each code works once."},
        {"Server", "ServerPanel/Panel", "Address", "Row/Connect", "not a server's address", "Ask your friend"},
    };
    OpenHome();
    Tap("Settings");
    for (const auto& each : panels) {
        Tap(each.opener);
        // The panel lies inside the settings popup, which stays the current one, so it is looked
        // up under that popup's content.
        const Handle<Node> panel =
            ServiceController::Get<UIController>()->CurrentPopup()->Owner().Find(fmt::format("Content/{}", each.panel));
        ASSERT_TRUE(panel) << each.panel;
        const Handle<Button> send = panel->Find(each.send)->Get<Button>();
        EXPECT_FALSE(send->IsInteractable()) << each.send << ": an empty field has nothing to send";
        // Spaces go into the focused field, so the button has to judge the text by what is left of
        // it without them.
        _game->Type("   ");
        EXPECT_FALSE(send->IsInteractable()) << each.send << ": spaces are no text";
        // Enter and a tap are two ways to send, and neither may work yet. With the refusal absent
        // and the hint still there, nothing was sent.
        _game->Press(Key::Enter);
        Tap(each.send);
        EXPECT_FALSE(Shows(each.refusal)) << each.send;
        EXPECT_TRUE(Shows(each.hint)) << each.send;
        Look(fmt::format("{}-empty", each.field));

        // The tap on the button may have taken the focus from the field, so it is given back
        // before typing.
        Tap(fmt::format("{}/{}", each.panel, each.field));
        _game->Type("NOPE");
        EXPECT_TRUE(send->IsInteractable()) << each.send;
        Tap(each.send);
        EXPECT_TRUE(Shows(each.refusal)) << each.send;
        // Back to the settings, where the next row finds its opener.
        _game->Press(Key::Escape);
        _game->Wait(1.f);
    }
}

TEST_F(HomeJourney, EscapeLeavesTheCodePanelThatOpenedTyping) {
    OpenHome();
    Tap("Settings");
    Tap("Codes");
    // With text in the field, Escape could be taken as meant for the typing alone; it must still
    // close the panel.
    _game->Type("WEL");
    ASSERT_TRUE(Shows("Each code works once."));
    // The field took the focus as the panel opened: one Escape leaves the panel, the next the settings.
    _game->Press(Key::Escape);
    _game->Wait(0.5f);
    EXPECT_FALSE(Shows("Each code works once."));
    EXPECT_EQ(CurrentPopup(), "SettingsPopupViewV2");
    _game->Press(Key::Escape);
    _game->Wait(1.f);
    EXPECT_EQ(CurrentPopup(), "");
}

TEST_F(HomeJourney, TheProfileTakesOnlyANameThatSurvivesCleaning) {
    OpenHome();
    const auto profile = ServiceController::Get<ProfileController>();
    // `SetText` replaces the whole name, where typing might add to the old one. Enter then
    // confirms it through the popup, as a player would.
    const auto rename = [this](std::string_view name) {
        _game->Tap("Name");
        ServiceController::Get<UIController>()->CurrentPopup()->Owner().GetInChildren<TextInput>()->SetText(name);
        _game->Press(Key::Enter);
        _game->Wait(0.7f);
    };
    Tap("Profile");
    rename(" Odile ");
    EXPECT_EQ(profile->GetPlayerName(), "Odile");
    // Nothing is left of this name once it is cleaned, so the one before stays.
    rename("   ");
    EXPECT_EQ(profile->GetPlayerName(), "Odile");
    EXPECT_TRUE(Shows("Odile"));
    Look("profile");

    // The longest name that it takes, of the widest letters, shows whole.
    rename("WWWWWWWWWWWWWWWW");
    EXPECT_EQ(profile->GetPlayerName(), "WWWWWWWWWWWWWWWW");
    // Goes over every text that overflows, not just the name, and each is a failure of its own
    // that tells where it stands.
    for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
        ADD_FAILURE() << '"' << text.text << "\" does not fit " << text.path;
    }
}

TEST_F(HomeJourney, TheProfileButtonShowsThePictureThatThePlayerChose) {
    OpenHome();
    const Handle<Node> plus = ServiceController::Get<HeaderView>()->Owner().Find("Strip/Row/Profile/Plus");
    ASSERT_TRUE(plus);
    EXPECT_TRUE(plus->ActiveInHierarchy()) << "a plus asks for a picture";

    // The process number in the name keeps test runs side by side from writing over each other's
    // picture.
    const auto picture = std::filesystem::temp_directory_path() / fmt::format("corvel-picture-{}.png", getpid());
    _game->Shot(picture);
    ASSERT_TRUE(ServiceController::Get<ProfileController>()->SetUserPictureFromFile(picture.string()));
    // Removed as soon as it is taken over, so what the button shows afterwards cannot depend on
    // the player's file staying in place.
    std::filesystem::remove(picture);
    _game->Wait(0.2f);
    EXPECT_FALSE(plus->ActiveInHierarchy());
    Look("own-picture");
}

TEST_F(HomeJourney, ASignInWithNoWayToAServerSaysWhyBeforeAskingAnything) {
    Configure(R"({"Corvel.DataSaving.DataSavingConfig": {"IsEnabled": true}})");
    OpenHome();
    Tap("Profile");
    Look("profile-account");
    Reachability::SetOnline(false);
    Tap("SignIn");
    // The reason must come in place of the form for the code, and with no loading screen, which
    // would mean that a server was being tried.
    EXPECT_TRUE(Reaches("No connection! Sign in once you're back online."));
    EXPECT_FALSE(Shows("Send code"));
    EXPECT_FALSE(ServiceController::Get<LoadingView>()->IsVisible());
    // Back online, this game still has no server to sign in to, and says that instead.
    Reachability::SetOnline(true);
    EXPECT_TRUE(Reaches("You're playing offline, on no server."));
    Look("sign-in-no-server");
    EXPECT_EQ(_game->State()["errors"], 0);
}

TEST_F(HomeJourney, AGameWithNoServerAsksNothingOfItAndSaysNothingAboutIt) {
    // Starts to listen before the game boots, so that complaints during the start count as well.
    const LoggedWarnings complaints;
    OpenHome();
    // Long enough for the invitations' and the friends' refreshes to have come round many times over.
    _game->Wait(120.f);
    EXPECT_THAT(complaints.Seen(), testing::IsEmpty());
}

TEST_F(HomeJourney, TheInviteOpensOnceBeforeLaterCheckersAndPaysWithItsClaim) {
    OpenHome();
    const auto authority = ServiceController::Get<HomeScreenAuthorityController>();
    const auto invite = ServiceController::Get<FakeInviteController>();
    // Added after the game's own checkers, so it gets its turn only when the invite has let go of
    // the run.
    const Interruption& later = authority->AddChecker<Interruption>();
    // Enough games played for the invite to be due at the next run.
    invite->Model.SetGameCount(10);
    authority->ForceAuthorityRun();
    _game->Wait(1.f);
    ASSERT_EQ(CurrentPopup(), "FakeInvitePopupView");
    EXPECT_EQ(later.Asked, 0);
    ExpectTheDeclineInItsPanel(ServiceController::Get<UIController>()->CurrentPopup()->Owner(),
                               "Content/Panel/Decline");

    const std::int64_t gems = Gems();
    // Stops one short of the reward: if five invites are needed, this taps Share four times, and
    // the balance must not have moved yet.
    for (int sent = 1; sent < FakeInviteController::InvitesForReward; ++sent) {
        Tap("Share");
    }
    Look("invite");
    // The toast of each copy stands under the panel, where it hides neither the title nor the reward.
    const auto toasts = Scenes::FindAll<GeneralToastView>();
    // Several copies in a row leave a single toast, not a stack of them.
    ASSERT_EQ(toasts.size(), 1u);
    const RectTransform& toast = RectTransform::Of(*toasts.front()->Owner().Find("Body"));
    const RectTransform& panel = ServiceController::Get<UIController>()->CurrentPopup()->PopupPanel();
    // The toast's upper edge lies lower than the panel's bottom edge, as y grows upwards here.
    EXPECT_LT(toast.WorldCorners()[1].y, panel.WorldCorners()[0].y);
    EXPECT_EQ(Gems(), gems);
    EXPECT_NE(Clipboard::Text().find("Corvel"), std::string::npos);
    // Tapped without the fixture's wait, so that the payment is checked before the celebration has
    // had time to run.
    _game->Tap("Share");
    EXPECT_TRUE(invite->Model.HasBeenClaimed());
    EXPECT_EQ(Gems(), gems + 25) << "quitting during the celebration must not lose it";

    _game->Wait(3.f);
    EXPECT_EQ(CurrentPopup(), "");
    // Once the invite has closed, the run goes on to the later checker, and does so only once.
    EXPECT_EQ(later.Asked, 1);
}

TEST_F(HomeJourney, TheInviteCanPayWithASkin) {
    Configure(R"({"FakeInviteConfig": {"Tap": "skin_special"}})");
    // Without party mode the settings' friends entry is the invite's, and goes once it has paid.
    Configure(PartyModeOff);
    OpenHome();
    const auto invite = ServiceController::Get<FakeInviteController>();
    const Handle<SkinModel> skin = FakeInviteController::GetSkinModel();
    // One invite short, so that a single Share earns the skin.
    invite->Model.SetInviteSentCount(FakeInviteController::InvitesForReward - 1);
    invite->ShowInvitePopup(/*autoOpened=*/false);
    _game->Wait(1.f);
    Tap("Share");
    Look("invite-skin");
    // The skin is already worn here, before the chest that reveals it has opened.
    EXPECT_EQ(ServiceController::Get<SkinController>()->GetCurrentSkin(), skin);
    _game->Wait(2.5f);
    Look("home-skin");

    // The skin is then revealed, as a classic chest that a tap opens.
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "PowersChestPopupView"; }, 5.f));
    _game->Wait(1.f);
    _game->Tap(Vector2{270.f, 480.f});
    _game->Wait(2.f);
    EXPECT_TRUE(Shows(skin->Title()));
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 5.f));

    Tap("Settings");
    EXPECT_FALSE(Shows("Friends"));
}

TEST_F(HomeJourney, ALostConnectionPausesTheMatchUntilItIsBack) {
    OpenHome();
    Reachability::SetOnline(false);
    EXPECT_TRUE(ServiceController::Get<FlightModeController>()->CanStartGame()) << "the first game needs no connection";
    Reachability::SetOnline(true);
    // From here on it is no longer the first game, so a match needs the connection.
    AnalyticsHelper::IncreaseGameCount();
    PlayFromHome();
    // Standing still, the player cannot die and end the match before the connection is cut.
    Local().SetMovementEnabled(false, &Match());

    Reachability::SetOnline(false);
    ASSERT_TRUE(Reaches("No internet connection"));
    // The game's own time stands still, while the driver's waits go on, which lets the panel
    // appear and be looked at.
    EXPECT_EQ(Time::Scale(), 0.f);
    _game->Wait(0.4f);
    Look("offline");

    Reachability::SetOnline(true);
    // Nobody taps Retry: the panel goes and time runs again by itself once the connection is back.
    _game->Wait(1.1f);
    EXPECT_FALSE(Shows("No internet connection"));
    EXPECT_EQ(Time::Scale(), 1.f);
}

// A friend's server that had gone away counted as a lost connection: every match stopped under "No internet
// connection", with nothing but Retry, until the friend started it again.
TEST_F(HomeJourney, AServerThatHasGoneStopsNoMatch) {
    OpenHome();
    AnalyticsHelper::IncreaseGameCount();
    Reachability::FollowDesktop();
    Reachability::SetServiceAddress("http://127.0.0.1:9");
    // Reported after the address is set, so that the failure belongs to this server.
    Reachability::ReportServiceUnreachable();
    // The two answers differ on purpose: the game counts as not online, and yet a match may start,
    // since only a server is missing and not the network.
    EXPECT_FALSE(Reachability::IsOnline());
    EXPECT_TRUE(ServiceController::Get<FlightModeController>()->CanStartGame());
    PlayFromHome();
    _game->Wait(2.f);
    EXPECT_FALSE(Shows("No internet connection"));
    EXPECT_EQ(Time::Scale(), 1.f);
    // This state belongs to no object of the test, and so does not end with it. It is put back by
    // hand for whatever runs next.
    Reachability::FollowDesktop(false);
    Reachability::ReportServiceAnswered();
}

TEST_F(HomeJourney, AnEventButtonCountsDownAndGoesWithItsEvent) {
    OpenHome();
    const auto home = ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>();
    const auto group = home->Owner().GetInChildren<EventButtonsGroupController>();
    // The buttons are driven here alone, with their features let go of them.
    group->UnbindFeatures();
    const DateTime now = ServiceController::Get<ITimeController>()->LocalNow();
    // Sets a button's end as seconds from now: 90,000 is 25 hours, which outlasts the test, while
    // 2 runs out during it.
    const auto show = [&](EventId id, std::string_view art, double seconds) {
        const auto button = group->GetEventButton(id);
        button->Initialize(now + TimeSpan::FromSeconds(seconds), /*hasDate=*/true);
        button->SetIcon(Art::Get(art), /*isCharacter=*/false);
        return button;
    };
    const auto battle = show(EventId::TeamBattle, "swords", 90'000.0);
    const auto kills = show(EventId::KillToWin, "skull", 2.0);
    const auto offer = show(EventId::DynamicSpecialOffer, "gift", 2.0);
    kills->SetFill(0.4f);
    offer->SetBadgeText("!", /*activeBadge=*/true);
    offer->ReInitOnTimerEnd(true);
    _game->Wait(0.2f);
    Look("home-events");
    // The event that ends sooner stands first, although the other was shown before it.
    EXPECT_LT(kills->Owner().SiblingIndex(), battle->Owner().SiblingIndex());

    int presses = 0;
    const auto binding = MakeRef<HomeEventButtonBinding>();
    EXPECT_TRUE(binding->Bind(battle, [&presses] { ++presses; }));
    // A button takes one binding at a time. Had the second been accepted, the tap below would
    // count two presses.
    EXPECT_FALSE(binding->Bind(battle, [&presses] { ++presses; }));
    Tap("TeamBattle");
    binding->Unbind(battle);
    // Tapped once more after the binding is undone, so the count of 1 shows that the old callback
    // is no longer called.
    Tap("TeamBattle");
    EXPECT_EQ(presses, 1);

    // With the 0.2 seconds and the two taps of 0.7 before it, at least 3.1 seconds have gone by,
    // so both short timers have run out. One button leaves with its event; the other was told to
    // stay.
    _game->Wait(1.5f);
    EXPECT_FALSE(kills->Owner().ActiveSelf());
    EXPECT_TRUE(offer->Owner().ActiveSelf());
}

TEST_F(HomeJourney, MissingCoinsAreBoughtWithGems) {
    OpenHome();
    int completions = 0;
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    ServiceController::Get<NotEnoughPopUpController>()->Show(Currency::CO, 400, Placement::debug,
                                                             [&] { ++completions; });
    _game->Wait(0.7f);
    Look("not-enough-coins");
    // A pack that cannot be paid for must neither run the callback nor take anything, so that the
    // next tap still finds the full balance.
    Tap("Product2/Take");
    EXPECT_EQ(completions, 0) << "the larger pack costs more gems than a new player has";
    Tap("Product1/Take");
    EXPECT_EQ(completions, 1);
    // The pack is paid out whole, 1000 for a shortfall of 400.
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 1000);
    // The pack costs 20 of the 35 that a new game begins with.
    EXPECT_EQ(Gems(), 15);
    // Paying with gems from the balance does not make the player a spender.
    EXPECT_FALSE(ShopController::IsSpender());
}

TEST_F(HomeJourney, AVersionThatIsTooOldStopsAtTheUpdatePrompt) {
    Configure(
        R"({"Corvel.UpdateAvailablePopup.UpdateAvailablePopupConfig": {"IsEnabled": true, "MinVersion": "1.0.0"}})");
    OpenHome();
    // The stored minimum goes before the configured one, and is written ahead of the reload, which
    // is when the version is checked again.
    VandorStorage::SetString(UpdateAvailableController::MinVersionOverrideKey, "1.0.1");
    // Called directly and not through `Relaunch`, which waits for a home screen that must not come
    // here.
    GameReloader::ReloadGame();
    ASSERT_TRUE(Reaches("Update needed"));
    _game->Wait(1.f);
    Look("update");
    EXPECT_FALSE(Shows("/Play\""));
}

} // namespace

} // namespace Corvel
