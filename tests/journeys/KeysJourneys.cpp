/*
 * Plays the game's menus and matches through posted keys, pad buttons and pointer moves, and
 * judges the outcome mainly by the path of the control that the focus ring stands on. KeysJourney
 * wraps the ring helpers of KeysRing, and the other fixtures build on it: two add parameters for
 * walks through lists and rounds of Tab, and PadJourney adds the pad's buttons and on-screen
 * keyboard. A test opens home first, since the walks count their presses from there. Input is
 * followed by a wait before the ring is read, except where a test means to catch the state before
 * it settles. The match, the currencies and the world model are reached through global accessors,
 * so loops over several matches compare running totals.
 */
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/controls/PageSnap.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "journeys/HomeJourney.h"
#include "journeys/KeysRing.h"
#include "journeys/PadKeys.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/settings/SettingsDataModel.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/ads/Placement.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/kit/parts/PadKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Corvel {
namespace {

using KeysRing::SettleSeconds;

/// The first hour's screens played with the keys alone, as with a pad: the arrows move the ring, Enter presses, Escape
/// goes back.
class KeysJourney : public HomeJourney {
protected:
    // The path of the control in the ring, or an empty string when there is none. Tests match it
    // by a fragment or by its ending, and keep the whole path where they must come back to exactly
    // the same control.
    static std::string Ring() { return KeysRing::Path(); }
    static bool RingShows() { return KeysRing::Shows(); }
    static bool RingIsAround(std::string_view text) { return KeysRing::IsAround(text); }
    void Strike(Corvel::Key key) { KeysRing::Strike(*_game, key); }
    // Strikes the key until the ring's path holds the fragment, at most `most` times, and returns
    // whether it got there. The limit is part of what a test claims: a small one says that the
    // control lies near, and it also keeps a ring that goes round from looping forever.
    bool KeyUntilRing(Corvel::Key key, std::string_view fragment, int most = 12) {
        return KeysRing::StrikeUntil(*_game, key, fragment, most);
    }
    /// What home has to show after a few matches put away by the keys: Escape closes a popup, but a chest of powers
    /// is opened by Enter alone, its main action, and hurried and left by Escape.
    void PutAwayWhatHomeShows() {
        // Stops at the first moment with no popup, or after 40 presses, so a popup that will not
        // close cannot hang the test; nothing is asserted here, and callers check the popup
        // themselves. With a chest up from press 0, Enter goes out at presses 0, 2, 4 and Escape
        // at 1, 3, 5.
        for (int press = 0; press < 40 && !CurrentPopup().empty(); ++press) {
            const bool isChest = CurrentPopup() == "PowersChestPopupView";
            Strike(isChest && press % 2 == 0 ? Key::Enter : Key::Escape);
            _game->Wait(isChest ? 0.4f : 0.f);
        }
    }

    /// Escape closes the profile, and the profile opened again by keys shows `name`.
    void ExpectTheProfileToKeep(std::string_view name) {
        // Closing and opening again matters: the name then comes from a popup built after the
        // typing, not from the text field that still holds the typed letters. The typing must have
        // ended before this is called, as the one Escape here has to close the popup itself.
        Strike(Key::Escape);
        ASSERT_EQ(CurrentPopup(), "");
        OpenByKeys("Profile", "PlayerProfilePopupView");
        EXPECT_TRUE(Shows(name));
    }

    /// Opens a panel of home from its button in the header, by the keys.
    void OpenByKeys(std::string_view button, std::string_view popup) {
        // The ring may stand on it already, given back by the popup that it opened before.
        if (Ring().find(button) == std::string::npos) {
            // Goes up into the header first, then left along it, so the button has to lie within
            // four steps to the left of where the ring enters. A failed ASSERT in here returns
            // from this helper alone: the test is marked as failed but runs on in its caller.
            ASSERT_TRUE(KeyUntilRing(Key::Up, "Header")) << Ring();
            ASSERT_TRUE(KeyUntilRing(Key::Left, button, 4)) << Ring();
        }
        Strike(Key::Enter);
        ASSERT_TRUE(_game->WaitUntil([popup] { return CurrentPopup() == popup; }, 3.f)) << CurrentPopup();
    }
};

// One walk through the list of a tab; the last two numbers fit the content of that tab and have to
// follow it when rows are added or taken away.
struct ListWalk {
    // Ends the test's name and begins the name of its picture, so it has to be unique in the suite
    // and made of letters, digits or underscores, as gtest asks.
    const char* name;
    /// Down, or Tab: both go through the whole list before they leave it.
    Corvel::Key key;
    /// Presses of PageUp from home that open the list's tab.
    int tabsLeft;
    /// Controls that the ring at least meets on its way down: one in each row, as Down keeps to its column, and every
    /// one by Tab.
    int leastMet;
};

class KeysListJourney : public KeysJourney, public testing::WithParamInterface<ListWalk> {};

// Walks down until the ring reaches the bar below, then checks that the list was at its bottom by
// then, and does the same upward to the header. Reaching the bar too early, with rows still out of
// view, shows as a scroll position that is not near 0.
TEST_P(KeysListJourney, TheArrowsScrollAListToItsLastControlAndOnlyThenLeaveIt) {
    OpenHome();
    for (int tab = 0; tab < GetParam().tabsLeft; ++tab) {
        Strike(Key::PageUp);
    }
    // A set, so a control met twice counts once. The stop on the bar that ends the walk is put in
    // as well.
    std::set<std::string> met;
    Handle<ScrollView> list;
    // The limit of four times leastMet leaves room for stops met on the way to the list: 20
    // presses for a leastMet of 5, 160 for one of 40. Running out of presses fails the check for
    // NavBar after the loop.
    for (int press = 0; press < 4 * GetParam().leastMet && Ring().find("NavBar") == std::string::npos; ++press) {
        Strike(GetParam().key);
        const Handle<Node> ring = Kit::KeyboardFocus::Focused();
        ASSERT_TRUE(ring) << "the ring shows at every press, press " << press;
        // Climbs from the control in the ring to the nearest ScrollView above it. The first one
        // found is kept for the rest of the walk, so stops outside the list, such as the bar, do
        // not replace it.
        for (Node* node = ring.Get(); node && !list; node = node->Parent()) {
            list = node->Get<ScrollView>();
        }
        met.insert(Ring());
        if (press == 6) {
            Look(std::string(GetParam().name) + "-scrolled");
        }
    }
    ASSERT_TRUE(list);
    EXPECT_NE(Ring().find("NavBar"), std::string::npos) << "the bar below is reached at the list's end";
    EXPECT_GE(met.size(), static_cast<std::size_t>(GetParam().leastMet));
    // The normalized position is 1 at the top of the list and 0 at its bottom; the 0.02 forgives a
    // scroll that stops just short of the edge.
    EXPECT_LT(list->NormalizedPosition().y, 0.02f) << "the list went all the way down first";

    // The way back is by Up in the Tab walks too, so they also prove that the arrows can take over
    // a ring that Tab has moved.
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Header", 4 * GetParam().leastMet));
    EXPECT_GT(list->NormalizedPosition().y, 0.98f) << "and all the way up again on the way back";
}

// The same tab asks for more stops by Tab than by Down where a row holds several controls: at
// least 40 against 14 for Heroes.
INSTANTIATE_TEST_SUITE_P(Tabs, KeysListJourney,
                         testing::Values(ListWalk{"Shop", Key::Down, 2, 5}, ListWalk{"Heroes", Key::Down, 1, 14},
                                         ListWalk{"ShopByTab", Key::Tab, 2, 5},
                                         ListWalk{"HeroesByTab", Key::Tab, 1, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysJourney, TheArrowsScrollTheXpRoadWhichHoldsNoControlAndLeaveItAtItsTop) {
    OpenHome();
    // Enough XP to lift the player off the start of the road; the ranks gained may each bring a
    // screen, which the loop below puts away.
    CurrenciesController::AddCurrency(Currency::XP, 4000, Placement::debug);
    _game->Wait(2.f);
    ASSERT_TRUE(KeyUntilRing(Key::Tab, "XpRoad", 20));
    Strike(Key::Enter);
    // Puts away up to three rank screens and goes on as soon as none comes within 8 seconds. The
    // count is tested first, so after the third no further 8 seconds are spent waiting.
    for (int rank = 0; rank < 3 && Reaches("Press Enter to continue", 8.f); ++rank) {
        Strike(Key::Escape);
        _game->Wait(1.f);
    }
    ASSERT_TRUE(KeyUntilRing(Key::Down, "Progress/List", 3)) << Ring();
    // The ring stands on the scroll view itself here, as the road has no control inside to take
    // it. That is why the component is read from the focused node, with no climb through its
    // parents as in the list walks.
    const Handle<ScrollView> road = Kit::KeyboardFocus::Focused()->Get<ScrollView>();
    ASSERT_TRUE(road);
    EXPECT_LT(road->NormalizedPosition().y, 0.5f) << "the road opens at the player's rank, low down";
    // Up scrolls the road a step at a time while the ring stays on it, hence the 40 presses. Only
    // at the top may the ring go on to the leaderboard, which the scroll position above 0.98
    // confirms.
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Leaderboard", 40)) << Ring();
    EXPECT_EQ(Ring().find("Progress/List"), std::string::npos);
    EXPECT_GT(road->NormalizedPosition().y, 0.98f) << "the ring leaves the road at its top";
    Look("xp-road-top");
}

TEST_F(KeysJourney, FromPlayEachArrowTakesWhatLiesMostThatWay) {
    OpenHome();
    ASSERT_TRUE(KeyUntilRing(Key::Down, "WorldPlay/Play", 3)) << Ring();
    // The video offer stands to the right of Play, the season's switch above it: Right takes the offer.
    Strike(Key::Right);
    EXPECT_TRUE(Ring().ends_with("StartBigger")) << Ring();
    Look("ring-offer");
    // Down from the offer goes to the bar, not back to Play, and Up from the bar gives the offer
    // again. A change to how neighbours are picked is likely to show here first.
    Strike(Key::Down);
    EXPECT_TRUE(Ring().ends_with("Bar/World")) << Ring();
    Strike(Key::Up);
    EXPECT_TRUE(Ring().ends_with("StartBigger")) << Ring();
    Strike(Key::Left);
    EXPECT_TRUE(Ring().ends_with("SeasonSwitch")) << Ring();
    Strike(Key::Left);
    EXPECT_TRUE(Ring().ends_with("WorldSwitch")) << Ring();
}

TEST_F(KeysJourney, APausedMatchIsLeftByTheArrowsAndItsLevelEndByEscape) {
    OpenHome();
    PlayFromHome();
    Strike(Key::Escape);
    ASSERT_EQ(CurrentPopup(), "MatchPausePopupView");
    // The popup counts as current before the ring has come to rest on it, so the ring is looked at
    // only after this wait.
    _game->Wait(SettleSeconds);
    ASSERT_TRUE(RingShows()) << "the ring rests on what Enter does";
    Strike(Key::Down);
    ASSERT_NE(Ring().find("Leave"), std::string::npos) << "one arrow moves the ring on from where it rests: " << Ring();
    Look("pause-leave");
    Strike(Key::Enter);
    // A match given up starts no next one by itself: the level end waits for the way home, and says which key takes
    // it to the player who left by the keys.
    ASSERT_TRUE(Reaches("Press Enter to continue"));
    EXPECT_FALSE(Shows("Next game"));
    // Has to be read before the wait that follows: at this moment the pause is gone and the ring
    // with it, while after settling it rests around the prompt.
    EXPECT_EQ(Ring(), "") << "the ring goes with the pause that held its control";
    _game->Wait(SettleSeconds);
    EXPECT_TRUE(RingIsAround("Press Enter to continue")) << "and rests on what Enter does";
    Strike(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([this] { return Shows("Play") && !Shows("Next game"); }, 3.f));
}

/// As the window posts the keys that a player presses faster than the frames come (a slow machine, a window without the
/// focus drawing few frames), and an arrow held down, which repeats.
TEST_F(KeysJourney, KeysPressedAheadOfTheFramesAreTakenInOrderAndAHeldArrowRunsNoRingAway) {
    // Posts a press and a release for each key with no wait between them, so the whole batch is
    // queued before the game runs another frame.
    const auto post = [](std::initializer_list<Corvel::Key> keys) {
        for (const Corvel::Key key : keys) {
            Input::PostKey(key, true);
            Input::PostKey(key, false);
        }
    };
    // One press, 30 repeated presses a thirtieth of a second apart, then a single release: a key
    // held for one second. The missing releases in between are what tell a held key from 30
    // separate strikes.
    const auto holdWithRepeats = [this](Corvel::Key key) {
        Input::PostKey(key, true);
        for (int repeat = 0; repeat < 30; ++repeat) {
            _game->Wait(1.f / 30.f);
            Input::PostKey(key, true);
        }
        Input::PostKey(key, false);
        _game->Wait(SettleSeconds);
    };
    OpenHome();
    // The ring's openers are from before the match, and go with it.
    OpenByKeys("Settings", "SettingsPopupViewV2");
    Strike(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f));
    _game->Wait(SettleSeconds);
    ASSERT_TRUE(Ring().ends_with("Settings")) << Ring();
    ASSERT_TRUE(KeyUntilRing(Key::Down, "WorldPlay/Play", 6)) << Ring();
    Strike(Key::Enter);
    // The player is tested first, so Local() is asked about the start only once there is one. The
    // same order is used wherever a match is awaited.
    ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
    _game->Wait(1.f);

    // The pause is not up yet when these keys are queued, though the last three are meant for it.
    // They must wait for the popup and then act in order; Enter taken too early would press what
    // the pause rests on instead of Leave.
    post({Key::Escape, Key::Down, Key::Down, Key::Enter});
    ASSERT_TRUE(Reaches("Press Enter to continue", 5.f))
        << "the Downs moved the ring on the pause as it came, and Enter left";
    Strike(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Play") && !Match().IsInGame(); }, 5.f));
    _game->Wait(SettleSeconds);
    EXPECT_EQ(Ring(), "") << "home after a match starts with no ring";
    // Where the ring rests on Play, an arrow goes on from there; the pointer takes it away again.
    Strike(Key::Down);
    // Two wrong outcomes are excluded: an empty path, where the arrow did nothing, and Play, where
    // the arrow merely showed the ring instead of moving it on.
    EXPECT_FALSE(Ring().empty() || Ring().ends_with("WorldPlay/Play")) << "the arrow moves on from Play: " << Ring();
    _game->Tap(Vector2{1.f, 1.f});
    _game->Wait(SettleSeconds);
    ASSERT_FALSE(RingShows());

    // Each pass starts with no ring in sight, which the tap in the corner and the assertion at the
    // end of the pass before ensure. Without that reset the next key would start from where the
    // last one left the ring.
    for (const Corvel::Key key : {Key::Left, Key::Down, Key::Right}) {
        holdWithRepeats(key);
        EXPECT_TRUE(Ring().ends_with("WorldPlay/Play")) << "a held arrow brings the ring to Play and keeps it there";
        Strike(Key::Escape);
        _game->Tap(Vector2{1.f, 1.f});
        _game->Wait(SettleSeconds);
        ASSERT_FALSE(RingShows());
    }
    holdWithRepeats(Key::Left);
    Strike(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil([] { return Match().IsInGame(); }, 5.f)) << "Enter presses Play";
}

// Plays and leaves seven matches in one session, since a level end that comes twice or a payment
// that comes late may show only in the match after. Direction and timing differ from match to
// match so that the player is left in different spots.
TEST_F(KeysJourney, AMatchLeftOutOfItsZoneIsOverAndPaysOnce) {
    OpenHome();
    // Counts over all seven matches and is not set back, so after the match with index `leave` it
    // has to be exactly leave + 1.
    int endScreens = 0;
    Match().OnGameEndScreen.Subscribe([&endScreens] { ++endScreens; });
    for (int leave = 0; leave < 7; ++leave) {
        _game->Tap("Play");
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
        _game->Wait(1.f);
        // The angle in degrees turns by 50 for each match: 90, 140 and so on up to 390, which is
        // the same direction as 30.
        _game->Steer(90.f + 50.f * static_cast<float>(leave));
        // The pause must come while the player is outside the own zone, as that is the case under
        // test.
        ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsInOwnZone(); }, 5.f)) << leave;
        // Waits 0.5, 0.9 or 1.3 seconds in turn, so the trail outside is of different lengths when
        // the match is left.
        _game->Wait(0.5f + 0.4f * static_cast<float>(leave % 3));
        Strike(Key::Escape);
        ASSERT_EQ(CurrentPopup(), "MatchPausePopupView") << leave;
        ASSERT_TRUE(KeyUntilRing(Key::Down, "Leave", 3)) << leave;
        Strike(Key::Enter);
        ASSERT_TRUE(Reaches("Press Enter to continue")) << leave;
        Look("left-" + std::to_string(leave));
        // Read while the level end is already up, so its pay is in this number; a difference found
        // later is a second payment. The stick is let go only after this, which keeps it leaning
        // through the pause and the leaving.
        const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
        _game->Steer(std::nullopt);
        Strike(Key::Escape);
        const auto isHome = [] {
            return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
        };
        ASSERT_TRUE(_game->WaitUntil(isHome, 5.f)) << leave << _game->State().Dump();
        // Popups are put away before the 3 seconds of waiting, so the empty popup checked
        // afterwards also says that none came late.
        PutAwayWhatHomeShows();
        _game->Wait(3.f);
        EXPECT_TRUE(isHome()) << leave;
        EXPECT_FALSE(Match().IsInGame()) << leave;
        EXPECT_EQ(CurrentPopup(), "") << leave;
        EXPECT_EQ(endScreens, leave + 1) << "one level end for each match";
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "the level end paid, and nothing after";
    }
}

/// The same in a later country, with enough painted for the level end's prizes, the pause opened by its button or by
/// Escape, Leave chosen by the pointer or by the keys, and Escape pressed on the level end soon, late, or twice in a
/// row.
TEST_F(KeysJourney, AMatchLeftInALaterCountryIsOverAndPaysOnceHoweverItIsLeft) {
    OpenHome();
    WorldDataModel& world = WorldDataModel::Instance();
    // A later country with a known name, which the level end is expected to show below. Both
    // values are set before the first match.
    world.SetTotalCountriesConqueredCount(2);
    world.SetCurrentCountryCode("mx");
    int endScreens = 0;
    Match().OnGameEndScreen.Subscribe([&endScreens] { ++endScreens; });
    const auto isHome = [] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    };
    // The remainders of `leave` mix the cases. Match 0 is paused by Escape and left by keys, match
    // 1 is paused by its button, left by the pointer and gets double Escapes, match 2 is paused by
    // Escape and left by the pointer, match 3 is paused by the button and left by keys. The
    // country's progress is set back to 40 in every round, so what the matches add cannot pile up
    // to a conquest.
    for (int leave = 0; leave < 8; ++leave) {
        PutAwayWhatHomeShows();
        // Short of a conquest.
        world.SetCurrentCountryProgressInt(40);
        _game->Tap("Play");
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); })) << leave;
        _game->Wait(1.f + 0.5f * static_cast<float>(leave % 3));
        _game->Steer(30.f + 70.f * static_cast<float>(leave));
        ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsInOwnZone(); }, 5.f)) << leave;
        // Matches 3 and 7 keep whatever zone they really have. The others are given 11 percent
        // plus their index, so match 4 gets 15, and the event is raised by hand to tell its
        // subscribers of the new share.
        if (leave % 4 != 3) {
            Local().SetZonePercent(11.f + static_cast<float>(leave));
            Local().PercentUpdated.Raise(Local(), Local().ZonePercent(), 0.f, false);
        }
        _game->Wait(0.3f + 0.3f * static_cast<float>(leave % 4));
        // Kept as the mark of this match: a player found later on exactly this point means that
        // the left match is running again, while a new match would hardly start there.
        const Vector2 leftAt = Local().Position2D();
        if (leave % 2 == 0) {
            // A bare press without settling, since the stick is to be let go right after it; the
            // wait below then serves both ways of pausing.
            _game->Press(Key::Escape);
        } else {
            _game->Tap("PauseButton");
        }
        _game->Steer(std::nullopt);
        _game->Wait(SettleSeconds);
        ASSERT_EQ(CurrentPopup(), "MatchPausePopupView") << leave;
        const bool byKeys = leave % 3 == 0;
        if (byKeys) {
            ASSERT_TRUE(KeyUntilRing(Key::Down, "Leave", 3)) << leave;
            Strike(Key::Enter);
        } else {
            _game->Tap("Leave");
        }
        // Worded for the hand that left.
        const std::string_view onward = byKeys ? "Press Enter to continue" : "Tap to continue";
        // Prizes bring a Claim button in place of the prompt, so either one ends the wait. The
        // quotes and the key around Claim match a control whose whole text is that word, not a
        // longer text that contains it.
        ASSERT_TRUE(_game->WaitUntil([&] { return Shows(onward) || Shows("\"text\":\"Claim\""); }, 10.f))
            << leave << _game->State().Dump();
        EXPECT_TRUE(Shows("Mexico")) << leave;
        Look("left-in-mexico-" + std::to_string(leave));
        // Gives 0.1, 1.4, 2.7 or 4 seconds, so Escape comes both while the level end is still
        // appearing and long after.
        _game->Wait(0.1f + 1.3f * static_cast<float>(leave % 4));
        // Each Escape takes the level end one step on: the prizes' claim, then home.
        for (int press = 0; press < 4 && !isHome(); ++press) {
            _game->Press(Key::Escape);
            // In odd matches a second Escape follows at once, to catch one press closing the level
            // end and the other acting on whatever comes next.
            if (leave % 2 == 1) {
                _game->Press(Key::Escape);
            }
            _game->Wait(1.2f);
            ASSERT_FALSE(Match().IsInGame() && Match().GetLocalPlayer() && Local().Position2D() == leftAt)
                << leave << ": the left match came back";
        }
        ASSERT_TRUE(_game->WaitUntil(isHome, 5.f)) << leave << _game->State().Dump();
        // Read at home, not on the level end as in the test before, because claiming the prizes on
        // the way may still add coins.
        const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
        _game->Wait(3.f);
        EXPECT_TRUE(isHome()) << leave;
        EXPECT_FALSE(Match().IsInGame()) << leave;
        EXPECT_EQ(endScreens, leave + 1) << "one level end for each match";
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "the level end paid, and nothing after";
    }
}

/// A match left from the pause conquers its country; past the conquest and the map, the matches of the next country are
/// left as well, and each goes home and pays once.
TEST_F(KeysJourney, AMatchLeftThatConquersItsCountryAndTheMatchesAfterItAreOverAndPayOnce) {
    OpenHome();
    WorldDataModel& world = WorldDataModel::Instance();
    world.SetTotalCountriesConqueredCount(2);
    world.SetCurrentCountryCode("mx");
    int endScreens = 0;
    Match().OnGameEndScreen.Subscribe([&endScreens] { ++endScreens; });
    // Stricter than in the tests above: a popup over home does not count as home, so the loop
    // below goes on until those are closed too.
    const auto isHome = [] {
        const auto ui = ServiceController::Get<UIController>();
        return ui->TryGetCurrentScreen<HomeScreenView>() && !ui->CurrentPopup();
    };
    // Returns the path of the first listed button whose path ends with the name, or an empty
    // string if there is none. Callers test for empty before they tap.
    const auto reachable = [this](std::string_view name) -> std::string {
        for (const Json& button : _game->Ui()["buttons"].Items()) {
            if (std::string path = button["path"].AsString(); path.ends_with(name)) {
                return path;
            }
        }
        return {};
    };
    for (int leave = 0; leave < 4; ++leave) {
        // The first match starts at 95 so that it completes the country; the later ones start at
        // 20 and stay short of it. The count of conquered countries at the end of the test, 3
        // after starting from 2, relies on this.
        world.SetCurrentCountryProgressInt(leave == 0 ? 95 : 20);
        _game->Tap("Play");
        // The powers that the conquest brought are shown first.
        ASSERT_TRUE(_game->WaitUntil(
            [&] {
                // The condition acts as well as checks: each time it is polled it taps away a
                // screen that stands before the match, then asks whether the match has begun. This
                // is why the limit is 20 seconds here.
                if (const std::string path = reachable("/Validate"); !path.empty()) {
                    _game->Tap(path);
                }
                return Match().GetLocalPlayer() && Local().IsStarted();
            },
            20.f))
            << leave << _game->State().Dump();
        _game->Wait(1.5f);
        _game->Steer(60.f + 100.f * static_cast<float>(leave));
        ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsInOwnZone(); }, 5.f)) << leave;
        Local().SetZonePercent(11.f + static_cast<float>(leave));
        Local().PercentUpdated.Raise(Local(), Local().ZonePercent(), 0.f, false);
        _game->Wait(0.6f);
        const Vector2 leftAt = Local().Position2D();
        _game->Press(Key::Escape);
        _game->Steer(std::nullopt);
        _game->Wait(SettleSeconds);
        ASSERT_EQ(CurrentPopup(), "MatchPausePopupView") << leave;
        ASSERT_TRUE(KeyUntilRing(Key::Down, "Leave", 3)) << leave;
        Strike(Key::Enter);
        ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsInGame(); }, 5.f)) << leave;
        // Taken once the match is over, so the comparison at the end asks that no further level
        // end comes on the way home, however many there were before.
        const int ends = endScreens;
        // Onward by the keys, or the screen's one button, until home: the conquest, the map's choice.
        for (int step = 0; step < 120 && !isHome(); ++step) {
            // The loop allows 120 steps of half a second, about a minute of game time. Whether a
            // round runs is read before anything is pressed, and the steps below depend on it.
            const bool inRound = Match().IsInGame();
            ASSERT_FALSE(inRound && Match().GetLocalPlayer() && Local().Position2D() == leftAt)
                << leave << ": the left match came back";
            // A blocker takes the taps of the whole screen, so it is dealt with before any key.
            // During a round without one nothing is pressed, as Escape would open its pause.
            if (const std::string path = reachable("InputBlocker"); !path.empty()) {
                _game->Tap(path);
            } else if (!inRound) {
                // Two Escapes, then one Enter, over and over: some screens are left by going back,
                // and others need their main action.
                _game->Press(step % 3 == 2 ? Key::Enter : Key::Escape);
            }
            _game->Wait(0.5f);
        }
        ASSERT_TRUE(isHome()) << leave << _game->State().Dump();
        Look("home-after-" + std::to_string(leave));
        const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
        _game->Wait(3.f);
        EXPECT_TRUE(isHome()) << leave;
        EXPECT_FALSE(Match().IsInGame()) << leave;
        EXPECT_EQ(endScreens, ends) << leave << ": one level end for the match";
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "nothing paid after";
    }
    EXPECT_EQ(world.TotalCountriesConqueredCount(), 3) << "Mexico was conquered once";
}

TEST_F(KeysJourney, TheRingGoesBackToTheControlThatOpenedTheDialogWhenItCloses) {
    OpenHome();
    Strike(Key::PageUp);
    Strike(Key::PageUp);
    ASSERT_TRUE(KeyUntilRing(Key::Tab, "Gems/Grid/GemPack/Card", 30)) << Ring();
    // The whole path is kept, not a fragment, because the grid may hold several cards that match
    // the fragment above.
    const std::string card = Ring();
    Strike(Key::Enter);
    ASSERT_TRUE(Shows("Test store"));
    Strike(Key::Down);
    EXPECT_NE(Ring().find("Buy"), std::string::npos) << "the first arrow lands on the dialog's main button: " << Ring();
    ASSERT_TRUE(KeyUntilRing(Key::Left, "Cancel", 2)) << Ring();
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([this] { return !Shows("Test store"); }, 3.f));
    _game->Wait(SettleSeconds);
    EXPECT_EQ(Ring(), card) << "the ring is back on the card that opened the dialog";
    EXPECT_TRUE(RingShows());

    // The second time no arrow is pressed in the dialog, so the ring has not been inside it when
    // it closes. The way back must not depend on that.
    Strike(Key::Enter);
    ASSERT_TRUE(Shows("Test store"));
    Strike(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([this] { return !Shows("Test store"); }, 3.f));
    _game->Wait(SettleSeconds);
    EXPECT_EQ(Ring(), card) << "also when Escape closed it, and the ring never went into it";

    // Tapping with the pointer drops the remembered opener, so the Escape after it has nothing to
    // give the ring back to.
    Tap("Bar/Home");
    Strike(Key::Escape);
    EXPECT_EQ(Ring(), "") << "the pointer takes the ring away, and with it the way back";
}

TEST_F(KeysJourney, TheRingStandsOverThePrivacyPageAndGoesWithIt) {
    OpenHome();
    Tap("Settings");
    Tap("Privacy");
    ASSERT_TRUE(KeyUntilRing(Key::Down, "Privacy/Page", 2)) << Ring();
    // Compares the canvas over the focused control with the one over the ring's own node. A higher
    // sorting order is drawn later, thus on top; with the orders the other way round the ring
    // would have the focus but stay hidden.
    const Canvas* page = Canvas::Above(*Kit::KeyboardFocus::Focused());
    const Canvas* ring = Canvas::Above(Kit::KeyboardFocus::Current()->Owner());
    ASSERT_TRUE(page && ring);
    EXPECT_GT(ring->SortingOrder(), page->SortingOrder()) << "the ring draws over the page, not under it";
    ASSERT_TRUE(KeyUntilRing(Key::Tab, "Confirm", 8)) << Ring();
    Strike(Key::Enter);
    // Waits until no control has the focus, not merely until the page is gone: a ring left behind
    // would mark a button that no longer exists.
    ASSERT_TRUE(_game->WaitUntil([] { return !Kit::KeyboardFocus::Focused(); }, 3.f));
    EXPECT_FALSE(RingShows()) << "no ring stands where the page's button was";
}

TEST_F(KeysJourney, TheArrowsMoveASliderThatEnterLeavesAloneAndEnterFlipsASwitch) {
    OpenHome();
    OpenByKeys("Settings", "SettingsPopupViewV2");
    const float loud = SettingsDataModel().SoundVolume();
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Sound"));
    Strike(Key::Enter);
    EXPECT_FLOAT_EQ(SettingsDataModel().SoundVolume(), loud) << "Enter does not throw the knob to the middle";
    for (int press = 0; press < 3; ++press) {
        Strike(Key::Left);
    }
    // Three presses of a tenth each: from a volume of 1.0 they lead to 0.7. The volume has to
    // start at 0.3 or more for this to hold.
    EXPECT_NEAR(SettingsDataModel().SoundVolume(), loud - 0.3f, 0.02f);
    EXPECT_NE(Ring().find("Sound"), std::string::npos) << "the ring stays on the slider";
    Look("settings-slider");

    const bool onRight = SettingsDataModel().IsMinimapOnRight();
    ASSERT_TRUE(KeyUntilRing(Key::Down, "Minimap", 3));
    Strike(Key::Enter);
    EXPECT_NE(SettingsDataModel().IsMinimapOnRight(), onRight);
    // The second Enter shows that the switch flips both ways and is not just set to one side. It
    // also puts the setting back as it was found.
    Strike(Key::Enter);
    EXPECT_EQ(SettingsDataModel().IsMinimapOnRight(), onRight);
    Strike(Key::Escape);
    EXPECT_EQ(CurrentPopup(), "");
}

TEST_F(KeysJourney, TheRingPassesOverSwitchesThatTakeNoPressAndSpacePressesAsEnterDoes) {
    OpenHome();
    Tap("Settings");
    Tap("Privacy");
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Row/Age", 6)) << Ring();
    // With the box not yet ticked, Down must skip the tray. The same Down after Space has ticked
    // it lands in the tray, so the two together show that the box decides it.
    Strike(Key::Down);
    EXPECT_EQ(Ring().find("Tray"), std::string::npos) << "before the player says they are 16, the switches take no "
                                                         "press, and the ring passes over them: "
                                                      << Ring();
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Row/Age", 2)) << Ring();
    Strike(Key::Space);
    Strike(Key::Down);
    EXPECT_NE(Ring().find("Tray/Row/Ads"), std::string::npos) << "Space ticked the box, as Enter would: " << Ring();
    Look("privacy-keys");
}

// A hand on the mouse nudges it as it types, and a start's long frames take both in one: the key is pressed where the
// ring stood when it was pressed.
TEST_F(KeysJourney, AKeyTypedInTheFrameThatThePointerMovedInActsWhereTheRingStood) {
    OpenHome();
    Tap("Settings");
    Tap("Privacy");
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Row/Age", 6)) << Ring();
    const std::string page = CurrentPopup();
    float nudge = 0.f;
    const auto nudgedWith = [this, &nudge](Corvel::Key key) {
        // Alternates between 3 and 0, so the pointer's x is 7, then 4, then 7 again. Each call
        // thus moves the pointer; posting the same point twice might not count as a move.
        nudge = nudge > 0.f ? 0.f : 3.f;
        // The move and the key are posted with no wait between them, so one frame takes both, the
        // move first. Hiding the ring on the move must not make the key lose its target.
        Input::PostPointerMove({4.f + nudge, 4.f});
        Input::PostKey(key, true);
        Input::PostKey(key, false);
        _game->Wait(SettleSeconds);
    };
    nudgedWith(Key::Space);
    nudgedWith(Key::Tab);
    EXPECT_NE(Ring().find("Tray/Row/Ads"), std::string::npos)
        << "Space ticked the box, which lets Tab reach the switch after it: " << Ring();
    const std::string ads = Ring();
    nudgedWith(Key::Enter);
    EXPECT_EQ(Ring(), ads) << "Enter flipped the switch in the ring, not the page's main action";
    EXPECT_EQ(CurrentPopup(), page) << "the page stands";
    nudgedWith(Key::Down);
    EXPECT_NE(Ring().find("Tray/Row"), std::string::npos) << Ring();
    EXPECT_NE(Ring(), ads) << "the arrow moved the ring on";
    // The pointer that goes on moving takes it out of sight, and Tab goes on from where it stood.
    const std::string stood = Ring();
    Input::PostPointerMove({40.f, 40.f});
    _game->Wait(SettleSeconds);
    EXPECT_EQ(Ring(), "");
    Strike(Key::Tab);
    // Lists the wrong answers: no ring, no step taken, or one of the page's first controls, which
    // would mean that Tab began from the start and had forgotten the place.
    EXPECT_FALSE(Ring().empty() || Ring() == stood || Ring().ends_with("Close") || Ring().ends_with("Row/Age"))
        << "not from the page's start: " << Ring();
    // Shift is held around the strike by hand, since Strike sends a single key.
    Input::PostKey(Key::Shift, true);
    Strike(Key::Tab);
    Input::PostKey(Key::Shift, false);
    EXPECT_EQ(Ring(), stood) << "Shift+Tab goes back to where it stood";
    // Enter after a nudge is the control's that the ring stood on too, never the page's main action.
    Input::PostPointerMove({60.f, 60.f});
    _game->Wait(SettleSeconds);
    EXPECT_EQ(Ring(), "");
    Strike(Key::Enter);
    // The control being still there proves that the page did not close, which its main action
    // would have brought about.
    EXPECT_TRUE(CanvasQuery::FindButton(stood).has_value()) << "Enter after a nudge pressed the page's main action";
    EXPECT_EQ(Ring(), stood) << "the ring comes back where Enter pressed";
}

TEST_F(KeysJourney, EnterOpensATextFieldForTypingAndAnotherEnterKeepsWhatWasTyped) {
    OpenHome();
    OpenByKeys("Profile", "PlayerProfilePopupView");
    ASSERT_TRUE(KeyUntilRing(Key::Down, "Name", 3));
    Strike(Key::Enter);
    // Selects the old name whole, so the typing replaces it instead of adding to it.
    _game->Press(Key::Control, Key::A);
    _game->Type("Zed");
    Strike(Key::Enter);
    ExpectTheProfileToKeep("Zed");
}

TEST_F(KeysJourney, TheArrowsTurnThePagesOfAPanelThatHoldsNoControlOfItsOwn) {
    OpenHome();
    ASSERT_TRUE(KeyUntilRing(Key::Tab, "PartyButton", 20));
    Strike(Key::Enter);
    // The first arrow lands on the panel's main button, under its pages.
    Strike(Key::Down);
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Pages", 3)) << Ring();
    const Handle<PageSnap> pages = Kit::KeyboardFocus::Focused()->Get<PageSnap>();
    ASSERT_TRUE(pages);
    // With a single page there would be nowhere to turn, and the checks below would say nothing.
    ASSERT_GT(pages->PageCount(), 1);
    const int first = pages->CurrentPage();
    // Picks the direction that has a page to go to. With three pages, page 0 turns right to 1 and
    // back to 0, and page 2 turns left to 1 and back to 2.
    const bool isLast = first + 1 == pages->PageCount();
    Strike(isLast ? Key::Left : Key::Right);
    EXPECT_EQ(pages->CurrentPage(), isLast ? first - 1 : first + 1);
    Strike(isLast ? Key::Right : Key::Left);
    EXPECT_EQ(pages->CurrentPage(), first);
    EXPECT_NE(Ring().find("Pages"), std::string::npos);
}

struct TabRound {
    const char* name;
    /// From home, by the keys; null for home itself.
    const char* button;
    // The view that the button opens; null together with the button.
    const char* popup;
};

class KeysTabJourney : public KeysJourney, public testing::WithParamInterface<TabRound> {};

TEST_P(KeysTabJourney, TabGoesRoundEveryControlInReadingOrderAndShiftTabGoesBackTheSameWay) {
    OpenHome();
    if (GetParam().button) {
        OpenByKeys(GetParam().button, GetParam().popup);
        // Opening the popup a second time puts the ring in the state of a player who has come back
        // to it, so the round does not depend on a first opening.
        Strike(Key::Escape);
        // Back on its button, given back by the popup; from there Tab goes round.
        OpenByKeys(GetParam().button, GetParam().popup);
    }
    std::vector<std::string> round;
    Strike(Key::Tab);
    const std::string first = Ring();
    ASSERT_FALSE(first.empty());
    // The ring stands on `first` when the loop begins, so the test for an empty round lets the
    // first pass through. The loop ends when Tab is back on `first`, which is stored once, at the
    // front; 40 presses without that fail the check below.
    for (int press = 0; press < 40 && (round.empty() || Ring() != first); ++press) {
        round.push_back(Ring());
        Strike(Key::Tab);
    }
    ASSERT_EQ(Ring(), first) << "Tab comes round to where it began";
    std::vector<std::string> reachable;
    for (const Json& button : _game->Ui()["buttons"].Items()) {
        reachable.push_back(button["path"].AsString());
    }
    for (const std::string& control : round) {
        EXPECT_NE(std::ranges::find(reachable, control), reachable.end()) << control << " is no control of the screen";
    }
    // Only those of the two that this screen lists must be met, as a screen need not have both.
    for (const char* control : {"Close", "Settings"}) {
        if (std::ranges::any_of(reachable, [control](const std::string& path) { return path.ends_with(control); })) {
            EXPECT_TRUE(
                std::ranges::any_of(round, [control](const std::string& path) { return path.ends_with(control); }))
                << control << " is met on the way round";
        }
    }
    // Guards against a round that closes after one or two stops and would pass the other checks
    // without showing much.
    EXPECT_GE(round.size(), 4u);
    // The ring is on the first control again, so going back begins with the last one. For a round
    // of A, B, C, D the presses of Shift+Tab give D, C, B and then A.
    for (auto back = round.rbegin(); back != round.rend(); ++back) {
        _game->Press(Key::Shift, Key::Tab);
        _game->Wait(SettleSeconds);
        ASSERT_EQ(Ring(), *back) << "Shift+Tab goes back the way that Tab came";
    }
    Look(std::string("tab-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Screens, KeysTabJourney,
                         testing::Values(TabRound{"Home", nullptr, nullptr},
                                         TabRound{"Settings", "Settings", "SettingsPopupViewV2"},
                                         TabRound{"Profile", "Profile", "PlayerProfilePopupView"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysJourney, TabTypesIntoATextFieldAndLeavesItKeepingWhatWasTyped) {
    OpenHome();
    OpenByKeys("Profile", "PlayerProfilePopupView");
    ASSERT_TRUE(KeyUntilRing(Key::Tab, "Name", 12)) << Ring();
    ASSERT_TRUE(Input::IsTextEntryActive()) << "Tab into the field starts the typing there";
    _game->Press(Key::Control, Key::A);
    _game->Type("Zed");
    Strike(Key::Tab);
    // Text entry is checked apart from the ring, because the ring could move on while the field
    // still took the letters.
    EXPECT_FALSE(Input::IsTextEntryActive()) << "Tab ends the typing";
    EXPECT_FALSE(Ring().empty());
    EXPECT_EQ(Ring().find("Name"), std::string::npos) << "and moves on: " << Ring();
    _game->Press(Key::Shift, Key::Tab);
    _game->Wait(SettleSeconds);
    EXPECT_NE(Ring().find("Name"), std::string::npos) << "Shift+Tab goes back into it: " << Ring();
    EXPECT_TRUE(Input::IsTextEntryActive());
    Strike(Key::Enter);
    EXPECT_NE(Ring().find("Name"), std::string::npos) << "Enter ends the typing and leaves the ring on the field";
    ExpectTheProfileToKeep("Zed");
}

TEST_F(KeysJourney, CtrlTabTurnsTheBarsTabsWhereTabAloneMovesTheRing) {
    OpenHome();
    // The screen of the bar's tab that shows, by the paths of its controls.
    const auto tab = [this] {
        constexpr std::string_view screens = "UI/MainScreens/";
        for (const Json& button : _game->Ui()["buttons"].Items()) {
            const std::string path = button["path"].AsString();
            if (path.starts_with(screens)) {
                // Cuts out the part between the prefix of 15 characters and the next slash: a path
                // such as UI/MainScreens/Shop/Card gives Shop. Where no slash follows, the length
                // is so large that substr takes all that is left.
                return path.substr(screens.size(), path.find('/', screens.size()) - screens.size());
            }
        }
        return std::string{};
    };
    Strike(Key::PageUp);
    Strike(Key::PageUp);
    const std::string shop = tab();
    ASSERT_FALSE(shop.empty());
    Strike(Key::Tab);
    EXPECT_EQ(tab(), shop) << "Tab alone stays on the tab";
    EXPECT_FALSE(Ring().empty());
    _game->Press(Key::Control, Key::Tab);
    // While the tabs turn, no button may be listed and the name is empty, which also differs from
    // the old one. Asking for a name that is not empty makes the wait go on until the next tab
    // really shows.
    EXPECT_TRUE(_game->WaitUntil([&] { return tab() != shop && !tab().empty(); }, 3.f)) << "Ctrl+Tab goes to the next";
}

TEST_F(KeysJourney, ThePopupsThatEnterOpenedGiveTheRingBackToTheirButtonsOneByOne) {
    OpenHome();
    OpenByKeys("Settings", "SettingsPopupViewV2");
    ASSERT_TRUE(KeyUntilRing(Key::Tab, "Account", 20)) << Ring();
    const std::string account = Ring();
    Strike(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "EmailSignInPopupView"; }, 3.f)) << CurrentPopup();
    Strike(Key::Escape);
    // The popup beneath becomes the current one again, so one Escape has closed the sign-in alone.
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "SettingsPopupViewV2"; }, 3.f)) << CurrentPopup();
    _game->Wait(SettleSeconds);
    EXPECT_EQ(Ring(), account) << "the sign-in gives the ring back to its button";
    ASSERT_TRUE(KeyUntilRing(Key::Up, "Codes", 3)) << Ring();
    const std::string codes = Ring();
    Strike(Key::Enter);
    ASSERT_TRUE(Input::IsTextEntryActive()) << "the codes' panel opens ready for typing";
    // The ring's place is remembered while the panel is open, but it must not be drawn: the typing
    // goes to the panel, and a ring on the button would point elsewhere.
    EXPECT_FALSE(RingShows()) << "and no ring stays over it on the button beneath";
    Strike(Key::Escape);
    EXPECT_EQ(Ring(), codes) << "the panel gives the ring back too";
    Strike(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f));
    _game->Wait(SettleSeconds);
    EXPECT_TRUE(Ring().ends_with("Header/Strip/Row/Settings")) << "and the settings to theirs: " << Ring();
}

TEST_F(KeysJourney, ALockedCardIsOneStopOfTheRing) {
    OpenHome();
    Strike(Key::PageUp);
    ASSERT_TRUE(KeyUntilRing(Key::Down, "Card", 3)) << Ring();
    std::set<std::string> met;
    for (int press = 0; press < 8; ++press) {
        // Four steps right, then four back left, so the cards are passed in both directions.
        Strike(press < 4 ? Key::Right : Key::Left);
        EXPECT_EQ(Ring().find("Lock"), std::string::npos) << "the ring stops at the card, not at its lock as well";
        met.insert(Ring());
    }
    // At least two different stops show that the arrows really moved the ring; without this a ring
    // that stood still would pass the check for the lock.
    EXPECT_GE(met.size(), 2u);
    Look("locked-card");
}

TEST_F(KeysJourney, FromTheNextGameAnArrowGoesOnlyToWhatLiesThatWay) {
    OpenHome();
    PlayFromHome();
    LoseWithPrizes();
    ASSERT_TRUE(KeyUntilRing(Key::Down, "NextGame", 3)) << Ring();
    // The ring has to stay where it is for both sides. A looser choice of neighbours would jump to
    // the claim, which lies above and off to the side.
    for (const Corvel::Key key : {Key::Right, Key::Left}) {
        Strike(key);
        EXPECT_TRUE(Ring().ends_with("NextGame")) << "the claim above is no neighbour to the side: " << Ring();
    }
    Strike(Key::Up);
    EXPECT_NE(Ring().find("Choices"), std::string::npos) << Ring();
    Strike(Key::Right);
    EXPECT_TRUE(Ring().ends_with("Claim")) << Ring();
    Look("level-end-claim");
}

/// The pad alone: its stick and its buttons, as the pad sends them.
class PadJourney : public KeysJourney {
protected:
    // Presses a pad button and lets the ring settle, as Strike does for keys, so the ring can be
    // read right after it.
    void Push(PadButton button) {
        _game->Press(button);
        _game->Wait(SettleSeconds);
    }

    void TypeKey(std::string_view key) { PressPadKey(*_game, key); }
    void TypeOnKeys(std::string_view text) { TypeOnPadKeys(*_game, text); }

    // The text of the focused field, or a marker in brackets when there is none, so that a failed
    // comparison tells a lost focus from an empty field.
    static std::string FieldText() {
        const TextInput* field = TextInput::Focused();
        return field ? field->Text() : std::string("(no field has the focus)");
    }
};

TEST_F(PadJourney, TheStickMovesTheRingOnceItLeansWellOverAndRepeatsWhileHeld) {
    OpenHome();
    // Ten degrees past straight down, as angles run from 0 at the right through 90 at the top. A
    // thumb seldom points exactly along an axis, and this still has to count as down.
    _game->Steer(280.f);
    _game->Wait(0.1f);
    const std::string first = Ring();
    EXPECT_FALSE(first.empty()) << "the stick leant down moves the ring";
    // Half the delay must bring no second step. The full delay after it makes one and a half, past
    // the point where repeating begins.
    _game->Wait(Input::PadRepeatDelaySeconds * 0.5f);
    EXPECT_EQ(Ring(), first) << "once, until the repeat begins";
    _game->Wait(Input::PadRepeatDelaySeconds);
    EXPECT_NE(Ring(), first) << "and again while it is held";
    _game->Steer(std::nullopt);
    _game->Wait(0.1f);
    const std::string rested = Ring();
    // Posts the stick's own values instead of an angle, as the lean is what matters: about a third
    // of the way over must stay without effect, even for a whole second.
    Input::PostStick({0.35f, 0.f});
    _game->Wait(1.f);
    EXPECT_EQ(Ring(), rested) << "a stick brushed in passing moves nothing";
    _game->Steer(std::nullopt);
    _game->Wait(0.1f);
    _game->Steer(90.f);
    _game->Wait(0.1f);
    EXPECT_NE(Ring(), rested) << "up takes it back";
    _game->Steer(std::nullopt);

    PlayFromHome();
    _game->Steer(0.f);
    _game->Wait(1.f);
    EXPECT_FALSE(RingShows()) << "in a match the stick steers, and moves no ring";
}

struct TypedField {
    const char* name;
    /// Taps that open the screen, the last of them onto a field that is ready for typing, or an empty one.
    std::vector<const char*> taps;
    /// The path of the field, which the ring is to reach and A to open, where it is not ready already.
    const char* field;
};

// Runs the same typing on fields that are ready when their screen opens and on fields that the
// ring has to reach first.
class PadFieldJourney : public PadJourney, public testing::WithParamInterface<TypedField> {};

TEST_P(PadFieldJourney, APadAloneTypesIntoTheFieldOnItsKeyboardAndEndsTheTyping) {
    OpenHome();
    for (const char* tap : GetParam().taps) {
        Tap(tap);
    }
    _game->Wait(0.5f);
    if (GetParam().field) {
        for (int press = 0; press < 8 && !Ring().ends_with(GetParam().field); ++press) {
            // With no ring yet, Down brings it in; from then on Up climbs to the field. Eight
            // pushes are the limit for both together.
            Push(Ring().empty() ? PadButton::Down : PadButton::Up);
        }
        ASSERT_TRUE(Ring().ends_with(GetParam().field)) << Ring();
        Push(PadButton::A);
    } else {
        // The field already takes typing here, but the screens were opened by taps. One push of
        // the pad is needed to show that a pad is in use, which raises its keyboard.
        Push(PadButton::Down);
    }
    ASSERT_TRUE(Input::IsTextEntryActive()) << "the field takes the typing";
    ASSERT_TRUE(Kit::PadKeyboard::Showing()) << "and the pad's keyboard rises under it";
    EXPECT_NE(Ring().find("PadKeyboard"), std::string::npos) << "with the ring on its keys: " << Ring();
    Look(std::string(GetParam().name) + "-keyboard");
    const std::string before = FieldText();
    // Shift turns z into Z and is spent, so x stays small and the text is Zx. Erase leaves Z, and
    // e and 7 make it Ze7, added to what the field held before.
    TypeKey("Shift");
    TypeOnKeys("zx");
    TypeKey("Erase");
    TypeOnKeys("e7");
    EXPECT_EQ(FieldText(), before + "Ze7") << "A types the key in the ring, Shift raises one letter, Erase takes one";
    EXPECT_TRUE(Input::IsTextEntryActive()) << "A on a key neither sends nor ends the field";
    Look(std::string(GetParam().name) + "-typed");
    // Taken before Done, while the field still has the focus; afterwards Focused() would no longer
    // lead to it.
    const Handle<TextInput> field = *TextInput::Focused();
    // Shared between the test and the subscriber, so the string lives as long as either needs it.
    // It starts with a marker, so that nothing sent differs from an empty text sent.
    const auto submitted = std::make_shared<std::string>("(nothing)");
    field->Submitted.Subscribe(field.Get(), [submitted](const std::string& text) { *submitted = text; });
    TypeKey("Done");
    _game->Wait(SettleSeconds);
    EXPECT_EQ(*submitted, before + "Ze7") << "Done sends what was typed, as Enter does";
    EXPECT_FALSE(Input::IsTextEntryActive()) << "and ends the typing";
    EXPECT_FALSE(Kit::PadKeyboard::Showing());
}

INSTANTIATE_TEST_SUITE_P(Screens, PadFieldJourney,
                         testing::Values(TypedField{"Name", {"Profile"}, "Identity/Column/Name"},
                                         TypedField{"Code", {"Settings", "Codes"}, nullptr},
                                         TypedField{"Server", {"Settings", "Server"}, nullptr},
                                         TypedField{"Privacy", {"Settings", "Privacy", "Access"}, "Page/Panel/Email"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PadJourney, BEndsTheTypingOnThePadsKeyboardAndKeepsTheNameThatWasThere) {
    OpenHome();
    Tap("Profile");
    ASSERT_TRUE(KeyUntilRing(Key::Down, "Name", 3));
    Push(PadButton::A);
    ASSERT_TRUE(Kit::PadKeyboard::Showing());
    // Read before anything is typed; it is the name that both later openings of the field must
    // show again.
    const std::string name = FieldText();
    TypeOnKeys("q");
    Push(PadButton::B);
    EXPECT_FALSE(Input::IsTextEntryActive());
    EXPECT_FALSE(Kit::PadKeyboard::Showing());
    _game->Wait(SettleSeconds);
    EXPECT_NE(Ring().find("Name"), std::string::npos) << "the ring is back on the field: " << Ring();
    Push(PadButton::A);
    ASSERT_TRUE(Kit::PadKeyboard::Showing());
    EXPECT_EQ(FieldText(), name) << "B kept what was there, as Escape does";
    // This is the Enter of the keyboard, pressed while the ring is on a key of the pad's. If it
    // acted on the ring it would type that key, and the name read below would have grown by a
    // letter.
    _game->Press(Key::Enter);
    _game->Wait(SettleSeconds);
    EXPECT_FALSE(Input::IsTextEntryActive()) << "the keyboard's own Enter ends the typing, over the pad's keys";
    Push(PadButton::A);
    ASSERT_TRUE(Kit::PadKeyboard::Showing());
    EXPECT_EQ(FieldText(), name) << "and types no key of the pad's";
    // Key::A is the letter on the keyboard, not the pad's A button that is pushed above. It hides
    // the pad's keys while the field stays open for typing.
    _game->Press(Key::A);
    _game->Wait(SettleSeconds);
    EXPECT_FALSE(Kit::PadKeyboard::Showing()) << "a key of the keyboard takes the keys off the screen";
    EXPECT_TRUE(Input::IsTextEntryActive()) << "and types there itself";
}

} // namespace
} // namespace Corvel
