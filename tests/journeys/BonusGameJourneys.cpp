/*
 * Plays the bonus round that follows a won match, steering and tapping the whole game and reading
 * its controllers, screens, currencies and logs. A test fills the level, waits for
 * BonusGameScreenView and for SecondsLeft to rise above zero, collects prizes, answers the offer
 * of more time and opens the chests, after which LevelEndScreenView comes. Prizes wait in
 * PendingPrizes until the round pays them. Each configuration is given before its match starts.
 * Where RvCountPerBonusGame is 0, the tests go from the round straight to the chests, with no
 * offer to decline.
 */
#include "appservices/TrackedEvents.h"
#include "chests/ChestType.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Json.h"
#include "engine/input/Key.h"
#include "engine/math/Random.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "gameplay/match/player/crown/CrownView.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/MatchJourney.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/bonus/spawning/StructuresSpawnStrategy.h"
#include "meta/bonus/spawning/TriGridMaterializer.h"
#include "meta/bonus/spawning/TriGridSpawnStrategy.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "meta/bonus/ui/BonusGameScreenView.h"
#include "meta/world/WorldController.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

class BonusGameJourney : public MatchJourney {
protected:
    BonusGameJourney() {
        // Six seconds keep a round short. With -1 the offer of more time comes at the end of the
        // clock, and comes again after an extension. Fixtures and tests that configure 0 do so
        // after this constructor, and theirs is the value that counts.
        Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [6], "RvCountPerBonusGame": [-1]}})");
    }

    static BonusGameController& Bonus() { return *ServiceController::Get<BonusGameController>(); }

    static bool ScreenIs(std::string_view name) {
        // There may be no screen at all between two of them, which counts as a plain no, so this
        // can be polled in WaitUntil. PopupIs does the same for popups.
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        return screen && screen->TypeName() == name;
    }

    static bool PopupIs(std::string_view name) {
        const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
        return popup && popup->TypeName() == name;
    }

    /// The crowns on show anywhere in the scene.
    static int ShownCrowns() {
        // Climbs from the player to the topmost node and searches down from there, so crowns
        // outside the player's own branch are found as well. A crown counts if its node is active
        // all the way up and it is itself shown.
        const Node* top = &Local().Owner();
        while (top->Parent()) {
            top = top->Parent();
        }
        int shown = 0;
        for (const auto& crown : top->GetAllInChildren<CrownView>()) {
            shown += crown->Owner().ActiveInHierarchy() && crown->IsShown() ? 1 : 0;
        }
        return shown;
    }

    /// Wins the match at once, and waits for the round's countdown.
    void WinIntoTheRound() {
        StartEmptyMatch({});
        Local().DebugFillLevelCompletely();
        // The screen comes up before the round's clock does. SecondsLeft stays at zero while the
        // opening plays, so its rise above zero is the sign that prizes can be collected. Tests
        // that must act during the opening repeat the first steps themselves and do not call this.
        ASSERT_TRUE(_game->WaitUntil([] { return ScreenIs("BonusGameScreenView"); }, 5.f));
        ASSERT_TRUE(Bonus().IsBonusGameOngoing());
        _game->Wait(0.6f);
        Look("start");
        ASSERT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 5.f));
    }

    /// Each chest is tapped open and its cards are dealt, as a player would; the round ends with the last one.
    bool OpenTheChests() {
        // A bound, so that a round that does not end fails the test and does not hang it: 600
        // passes of 0.4 seconds are at least 240 seconds of play.
        constexpr int MostTaps = 600;
        for (int step = 0; step < MostTaps && Bonus().IsBonusGameOngoing(); ++step) {
            // The buttons are read afresh in each pass, since a tap can replace them. One button
            // at most is tapped before the list is read again. The Json is held by name so that it
            // outlives the loop over its items.
            const Json ui = _game->Ui();
            for (const Json& button : ui["buttons"].Items()) {
                if (const std::string path = button["path"].AsString();
                    path.ends_with("InputBlocker") || path.ends_with("Continue")) {
                    _game->Tap(path);
                    break;
                }
            }
            _game->Wait(0.4f);
        }
        // False means that the taps ran out with the round still going, so callers have to check
        // the result.
        return !Bonus().IsBonusGameOngoing();
    }

    /// The nearest chest lying on the arena, and its kind.
    static std::optional<std::pair<Vector2, BonusGamePrizeType>> NearestChest() {
        // Stays empty if no chest lies on the arena, so the result must be tested before it is
        // dereferenced. Of two chests at the same distance the first one found is kept.
        std::optional<std::pair<Vector2, BonusGamePrizeType>> nearest;
        const Vector2 from = Local().Position2D();
        for (const Handle<Node>& root : Scenes::Roots()) {
            for (const Handle<BonusGamePrizeView>& view : root->GetAllInChildren<BonusGamePrizeView>()) {
                // Passes over prizes of other kinds, chests already taken, and views that exist in
                // the scene but are switched off.
                if (!BonusGamePrizeTypes::IsChest(view->PrizeType()) || view->IsCollected() ||
                    !view->Owner().ActiveInHierarchy()) {
                    continue;
                }
                const Vector2 at = view->Owner().Position2D();
                if (!nearest || Distance(at, from) < Distance(nearest->first, from)) {
                    nearest = std::pair(at, view->PrizeType());
                }
            }
        }
        return nearest;
    }

    /// Round and round, through the prizes about the middle.
    void Collect(float seconds) {
        // The heading turns by 35 degrees every half second, so a full circle takes a little over
        // five seconds. Collect(3) makes six steps, from 0 to 175 degrees. After 5.5 seconds the
        // product is 385, which the remainder brings back to 25.
        for (float turned = 0.f; turned < seconds; turned += 0.5f) {
            _game->Steer(std::fmod(turned * 70.f, 360.f));
            _game->Wait(0.5f);
        }
        // Lets go of the stick; otherwise the last heading would still be held in whatever the
        // test does next.
        _game->Steer(std::nullopt);
    }
};

TEST_F(BonusGameJourney, AWonMatchPlaysTheRoundThenPaysWhatWasTakenBeforeTheMatchFinishes) {
    WinIntoTheRound();
    // Read once the round runs and before anything is collected, so the gain checked at the end
    // belongs to the round.
    const std::int64_t before = CurrenciesController::GetCurrency(Currency::CO);
    EXPECT_GT(Bonus().SpawnManager()->ActivePrizeCount(), 0);
    EXPECT_LE(ShownCrowns(), 1);
    Collect(3.f);
    Look("collecting");
    EXPECT_LE(ShownCrowns(), 1);
    // What was taken is held here and not yet paid. The coins are compared after the chests are
    // open, which is when the round has ended.
    EXPECT_FALSE(Bonus().PendingPrizes().empty());
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 10.f));
    _game->Wait(0.5f);
    Look("extension");
    _game->Tap("Decline");
    _game->Wait(1.2f);
    Look("end");
    // Checked with ASSERT because the level end cannot come while the round is still going.
    ASSERT_TRUE(OpenTheChests());
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), before);
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
}

// Under a zone that holds all of the arena, as after a win, the land's top keeps only its depth and is not shaded; a
// zone that leaves a corner of it in sight, or a picture that has not caught up with the zone, keeps it drawn.
TEST_F(BonusGameJourney, TheLandIsShadedWhereverNoZoneHoldsItAll) {
    StartEmptyMatch({});
    const auto arena = ServiceController::Get<PlaygroundView>();
    const Handle<MeshRenderer> land = arena->GetMeshRenderer();
    // Whether the land is suspended is read after a draw in every check of this test, so that the
    // answer belongs to the zone as it stands now.
    _game->Draw();
    EXPECT_FALSE(land->IsRenderingSuspended()) << "the start zone holds a little of the land";

    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return ScreenIs("BonusGameScreenView"); }, 5.f));
    _game->Draw();
    EXPECT_TRUE(land->IsRenderingSuspended()) << "the won zone holds the whole land";

    const Handle<Zone> zone = Local().PlayerZone();
    // The leftmost point of the outline. The notch runs from 1 left of it to 0.4 right of it and
    // is 0.4 high: for a corner at x = -10 that is from -11 to -9.6. As it reaches beyond the
    // edge, it bites into the outline and does not leave a hole inside.
    const Vector2 corner = *std::ranges::min_element(arena->Points(), {}, [](Vector2 point) { return point.x; });
    const std::array<Vector2, 4> notch{corner + Vector2(-1.f, -0.2f), corner + Vector2(0.4f, -0.2f),
                                       corner + Vector2(0.4f, 0.2f), corner + Vector2(-1.f, 0.2f)};
    std::vector<Vector2> bitten;
    VandorClipper::DifferenceNonAlloc(arena->Points(), notch, bitten);
    zone->GenerateZoneMesh(bitten, /*checkOverflow=*/false);
    // The zone's shape changes at once, but its picture may be built later. If it is late, the
    // land must be drawn during that gap too. The picture is then forced, so that the check below
    // sees the bitten zone on either path.
    if (!zone->IsPictureCurrent()) {
        _game->Draw();
        EXPECT_FALSE(land->IsRenderingSuspended()) << "the picture still shows the zone that held it all";
        zone->ForceBuildPendingVisualMesh();
    }
    _game->Draw();
    EXPECT_FALSE(land->IsRenderingSuspended()) << "a corner of the land is in sight";

    // Gives the zone the whole arena again, to show that the suspension comes back and is not lost
    // after the first change.
    zone->GenerateZoneMesh(arena->Points(), /*checkOverflow=*/false);
    zone->ForceBuildPendingVisualMesh();
    _game->Draw();
    EXPECT_TRUE(land->IsRenderingSuspended());
}

// The screen let the pointer through to the joystick under it, its skip included, so that "Tap to skip" skipped
// nothing.
TEST_F(BonusGameJourney, ATapSkipsTheOpeningOnceTheSkipIsOffered) {
    StartEmptyMatch({});
    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return ScreenIs("BonusGameScreenView"); }, 5.f));
    // Just past the moment when the skip is offered. Any earlier and there would be nothing to
    // tap.
    _game->Wait(BonusGameScreenView::SkipButtonDelay + 0.1f);
    // If the opening had already ended, the check after the tap would pass whether or not the tap
    // did anything.
    ASSERT_EQ(Bonus().SecondsLeft(), 0.f) << "the opening plays";
    _game->Tap("SkipArea");
    // The limit is short on purpose: a round that begins within 0.3 seconds was started by the
    // tap, not by an opening that ran its full length.
    EXPECT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 0.3f)) << "the round starts at once";
}

/// The pause is pressed as the match is won, before the round has come up, or the panel is open when the win comes:
/// either way the round plays, with nothing left holding the game's time.
class PausedAtTheWinJourney : public BonusGameJourney, public testing::WithParamInterface<bool> {};

TEST_P(PausedAtTheWinJourney, TheRoundPlaysWithItsClockRunning) {
    StartEmptyMatch({});
    // True opens the pause panel first and wins under it. False wins first and presses Escape a
    // tenth of a second later, before the round's screen is waited for.
    if (GetParam()) {
        _game->Press(Key::Escape);
        _game->Wait(0.3f);
        ASSERT_TRUE(PopupIs("MatchPausePopupView"));
        Local().DebugFillLevelCompletely();
    } else {
        Local().DebugFillLevelCompletely();
        _game->Wait(0.1f);
        _game->Press(Key::Escape);
    }
    ASSERT_TRUE(_game->WaitUntil([] { return ScreenIs("BonusGameScreenView"); }, 5.f));
    ASSERT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 5.f));
    const float secondsLeft = Bonus().SecondsLeft();
    _game->Wait(1.f);
    EXPECT_LT(Bonus().SecondsLeft(), secondsLeft) << "the round's clock runs";
    // The pause must have given back both what it holds: the time scale, here exactly 1, and the
    // match's own paused state.
    EXPECT_EQ(Time::Scale(), 1.f);
    EXPECT_FALSE(Match().IsPaused());
    // The round is played on to the level end, since a pause left behind could also block the
    // offer or the chests.
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 10.f));
    _game->Wait(0.5f);
    _game->Tap("Decline");
    _game->Wait(1.2f);
    ASSERT_TRUE(OpenTheChests());
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
}

// The parameter becomes part of the test's name, so a failure tells which order it was.
INSTANTIATE_TEST_SUITE_P(Orders, PausedAtTheWinJourney, testing::Bool(),
                         [](const auto& order) { return order.param ? "PanelOpenFirst" : "WinFirst"; });

// A player who looks at another window finds the round, and then its offer of more time, where they left them.
TEST_F(BonusGameJourney, AWindowWithoutTheFocusHoldsTheRoundsClock) {
    WinIntoTheRound();
    _game->Wait(1.2f);
    const float secondsLeft = Bonus().SecondsLeft();
    const Vector2 at = Local().Position2D();
    // The stick is held while the focus goes, so a player who was not stopped would be well away
    // from the noted position after three seconds.
    _game->Steer(0.f);
    _game->Focus(false);
    _game->Wait(3.f);
    // Exact equality holds because a clock that stands still is not written at all. The same value
    // is compared again after the focus returns and after the panel is answered.
    EXPECT_EQ(Bonus().SecondsLeft(), secondsLeft) << "the round's clock stands still";
    EXPECT_LT(Distance(Local().Position2D(), at), 0.5f) << "and so does the player";
    Look("away");
    _game->Focus(true);
    _game->Steer(std::nullopt);
    _game->Wait(1.f);
    EXPECT_EQ(Bonus().SecondsLeft(), secondsLeft) << "the pause panel waits for the player's answer";
    // The focus alone does not resume the round. Escape answers the pause panel, and a countdown
    // follows, during which the clock still stands.
    _game->Press(Key::Escape);
    _game->Wait(0.5f);
    EXPECT_EQ(Bonus().SecondsLeft(), secondsLeft) << "the answer counts the round back in";
    Look("counting");
    // Allows for the countdown, whose length is not checked here.
    ASSERT_TRUE(_game->WaitUntil([&] { return Bonus().SecondsLeft() < secondsLeft; }, 6.f))
        << "it runs on at the return";
    Look("back");
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 30.f));
    // The same loss of focus, now with the offer up. Five seconds pass, and the offer must neither
    // run out nor end the round.
    _game->Focus(false);
    _game->Wait(5.f);
    EXPECT_TRUE(PopupIs("BonusGameRvPopupView")) << "the offer waits for the player";
    EXPECT_TRUE(Bonus().IsBonusGameOngoing());
    _game->Focus(true);
    _game->Wait(0.5f);
    _game->Tap("Decline");
    ASSERT_TRUE(OpenTheChests());
}

TEST_F(BonusGameJourney, TheShippedRoundLaysOutStructuresAndOffersThePowerUps) {
    // Created before the match, so that events sent at the start of the round are among those
    // looked up at the end.
    const TrackedEvents events;
    // Each kind that a structure or the multiplier asks for is one the shipped table can make.
    std::vector<std::string> missingKinds;
    // Listens from before the win, as the structures are laid out when the round begins. The list
    // is declared first because the listener writes to it.
    const Log::Listener listener([&missingKinds](LogType, std::string_view message) {
        if (message.find("not found in prizes") != std::string_view::npos) {
            missingKinds.emplace_back(message);
        }
    });
    WinIntoTheRound();
    EXPECT_TRUE(BonusGamePowerUpsController::IsEnabled());
    const auto* structures = Bonus().SpawnManager()->StructuresStrategy();
    ASSERT_TRUE(structures);
    EXPECT_GT(structures->PlacedSlotCount(), 0);
    // The multiplier lifts what lies near its wave to the next kind, which the shipped table holds.
    Bonus().PowerUps()->DebugActivate(BonusGamePrizeType::Multiplier);
    // Adds up the upgraded prizes of both layouts. The grid strategy or its materializer may be
    // absent, which counts as zero; the structures were asserted to be there above.
    const auto upgraded = [] {
        const auto* grid = Bonus().SpawnManager()->TriGridStrategy();
        const int onGrid = grid && grid->Materializer() ? grid->Materializer()->CountShowingUpgrade() : 0;
        return onGrid + Bonus().SpawnManager()->StructuresStrategy()->CountShowingUpgrade();
    };
    EXPECT_TRUE(_game->WaitUntil([&] { return upgraded() > 0; }, 3.f));
    _game->Wait(0.6f);
    Look("shipped-multiplier");
    Collect(4.f);
    Look("shipped-collecting");
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 30.f));
    _game->Wait(0.5f);
    Look("shipped-extension");
    _game->Tap("Decline");
    ASSERT_TRUE(OpenTheChests());
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
    EXPECT_TRUE(TrackedEvents::Contains("magnets_collected="));
    EXPECT_TRUE(TrackedEvents::Contains("bonus_game_structures_spawned="));
    // The message is put together only if the check fails, and then the list has a first entry to
    // show.
    EXPECT_TRUE(missingKinds.empty()) << missingKinds.front();
}

TEST_F(BonusGameJourney, DecliningAfterAnExtensionReportsTheSecondsItPlayed) {
    const TrackedEvents events;
    WinIntoTheRound();
    Collect(4.5f);
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 30.f));
    // The prizes' "+10" toasts are gone before the offer fades in.
    const Json ui = _game->Ui();
    // A text that starts with "+" is accepted only under the offer's own path. Any other would be
    // a prize toast still on the screen behind it.
    for (const Json& text : ui["texts"].Items()) {
        const bool isOffer = text["path"].AsString().find("BonusGameRv") != std::string::npos;
        EXPECT_TRUE(isOffer || !text["text"].AsString().starts_with("+")) << text.Dump();
    }
    _game->Wait(0.5f);
    _game->Tap("Video");
    // The video has to play and close before the clock runs again, hence the long limit. Both
    // conditions are needed, as the offer may vanish before the seconds are added.
    ASSERT_TRUE(_game->WaitUntil([] { return !PopupIs("BonusGameRvPopupView") && Bonus().SecondsLeft() > 0.f; }, 60.f));
    // The second offer, which comes once the added time has run out as well. Declining here is
    // what leads to the report.
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 30.f));
    _game->Wait(0.5f);
    _game->Tap("Decline");
    ASSERT_TRUE(OpenTheChests());
    // One report for the whole round, extension included. Its extra duration must not be zero,
    // although the last answer was to decline.
    ASSERT_EQ(TrackedEvents::Count("bonus_game_ended"), 1);
    EXPECT_FALSE(TrackedEvents::Contains("additional_bonus_game_duration=0")) << TrackedEvents::Lines().back();
}

TEST_F(BonusGameJourney, AGameFinishedDuringTheOfferEndsTheRoundThereAndGivesTheCountryItsFillBack) {
    StartEmptyMatch({});
    const auto world = ServiceController::Get<WorldController>();
    // Noted before the win, because the round changes what the country shows.
    const int countryFill = world->CurrentPlayerFillingProgressInt();
    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 30.f));
    // If the fill had not moved, finding the old value at the end would prove nothing.
    ASSERT_NE(world->CurrentPlayerFillingProgressInt(), countryFill) << "the round shows the match's own fill";
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);

    // Ends the game from outside while the offer waits for an answer. The round has to stop, close
    // its popup, put the country's fill back and pay nothing.
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    _game->Wait(1.f);
    EXPECT_FALSE(Bonus().IsBonusGameOngoing());
    EXPECT_FALSE(PopupIs("BonusGameRvPopupView")) << "the offer ends with the round";
    EXPECT_EQ(world->CurrentPlayerFillingProgressInt(), countryFill);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "nothing of a cancelled round is paid";
}

TEST_F(BonusGameJourney, EscapeDeclinesMoreTimeAsItsLinkDoes) {
    WinIntoTheRound();
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 30.f));
    _game->Wait(0.5f);
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return !PopupIs("BonusGameRvPopupView"); }, 1.f));
    // Declining with Escape leads on to the chests and the level end, just as tapping Decline
    // does.
    ASSERT_TRUE(OpenTheChests());
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
}

TEST_F(BonusGameJourney, AClockAddsItsSecondsWithAToastUnderTheCounter) {
    WinIntoTheRound();
    const float before = Bonus().SecondsLeft();
    // Reports the prize directly, without driving over one. The seconds are compared with no wait
    // between, so they must have been added inside the call.
    Bonus().OnBonusGamePrizeCollected(BonusGamePrizeType::Clock, {});
    EXPECT_GT(Bonus().SecondsLeft(), before);
    _game->Wait(0.4f);
    Look("clock-rising");
    _game->Wait(0.6f);
    Look("clock-risen");
    EXPECT_EQ(ShownCrowns(), 1) << "the round's only player wears one crown";
}

TEST_F(BonusGameJourney, CoinsPulledInTogetherShowOneToastForEachStretchWithTheirSum) {
    WinIntoTheRound();
    // The coin toasts that rise in the arena now, by the amounts that they read.
    const auto coinToasts = [] {
        // Reads the texts of the toast canvas afresh at each call. A toast that has gone is
        // missing from the next result.
        std::vector<std::string> shown;
        for (const CanvasSighting& text : CanvasQuery::Texts()) {
            if (text.path.find("BonusToastsWorldCanvas_0") != std::string::npos) {
                shown.push_back(text.text);
            }
        }
        return shown;
    };
    // The later comparison expects one single toast, so none may be rising beforehand.
    ASSERT_TRUE(coinToasts().empty());
    const std::size_t before = Bonus().PendingPrizes().size();
    // A magnet brings a dozen coins in at once.
    for (int i = 0; i < 12; ++i) {
        // All twelve are reported within the same frame, each at a place of its own along x. The
        // toasts are merged but the prizes are not: the list below grows by twelve entries.
        Bonus().OnBonusGamePrizeCollected(BonusGamePrizeType::CoinsSmall, Vector3{static_cast<float>(i), 0.f, 0.f});
    }
    const auto& prizes = Bonus().PendingPrizes();
    ASSERT_EQ(prizes.size(), before + 12);
    int rest = 0;
    // Starts at the second coin, because the first has a toast of its own. If each coin were worth
    // 2, the first toast would read "+2" and the rest would come to 22.
    for (std::size_t i = before + 1; i < prizes.size(); ++i) {
        rest += prizes[i].Quantity;
    }
    _game->Wait(0.1f);
    EXPECT_EQ(coinToasts(), std::vector<std::string>{fmt::format("+{}", prizes[before].Quantity)})
        << "the first coin shows at once, the rest wait for the stretch to end";
    // Coins that the round's own player takes meanwhile join the sum, or start the next stretch.
    const auto showsTheSum = [&] {
        // Drops the plus sign and reads the number. At least the sum is asked for, not exactly the
        // sum, because coins that the player meets in the meantime may be counted in.
        return std::ranges::any_of(coinToasts(),
                                   [&](const std::string& text) { return std::stoi(text.substr(1)) >= rest; });
    };
    EXPECT_TRUE(_game->WaitUntil(showsTheSum, 1.f)) << "the other eleven show as one toast of their sum";
    // Leaves room for the first coin, the sum, and one further stretch from coins taken meanwhile.
    // Without merging there would be a dozen.
    EXPECT_LE(coinToasts().size(), 3u);
    Look("coins-merged");
}

TEST_F(BonusGameJourney, ChestsTakenInTheRoundOpenOneAfterAnotherBeforeTheLevelEnd) {
    // No offer of more time in this test, so the first popup after the clock runs out is that of a
    // chest.
    Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"RvCountPerBonusGame": [0]}})");
    StartEmptyMatch({});
    // The round lays its chests by chance; from a known draw, whatever the bots did before the arena was emptied, so
    // that the circles below meet some.
    Random::Seed(1);
    // Has to be set before the win, since the round lays out its prizes as it starts. Kinds
    // without a count of their own are left out of the mix.
    Bonus().SetUseSpawnOverride(true);
    Bonus().SetSpawnOverrideCount(BonusGamePrizeType::CP_Rare, 12);
    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 5.f));
    ASSERT_TRUE(_game->WaitUntil([] { return NearestChest().has_value(); }, 3.f)) << "the tester's mix lays chests";
    const auto [chest, kind] = *NearestChest();
    EXPECT_EQ(kind, BonusGamePrizeType::CP_Rare) << "the mix names rare chests only";
    Look("rare-chests");
    // Drives to the place noted above. The stick is then released, and the chest is looked for
    // among the pending prizes and not on the arena.
    ASSERT_TRUE(DriveThrough({chest}));
    _game->Steer(std::nullopt);
    const auto rareChests = [] {
        return std::ranges::count_if(Bonus().PendingPrizes(), [](const CurrencyAmount& prize) {
            return prize.IsChest() && prize.GetChestType() == ChestType::Rare;
        });
    };
    ASSERT_TRUE(_game->WaitUntil([&] { return rareChests() > 0; }, 2.f)) << "driven over, the chest is taken";
    ASSERT_TRUE(_game->WaitUntil(
        [] { return static_cast<bool>(ServiceController::Get<UIController>()->CurrentPopup()); }, 15.f));
    _game->Wait(1.f);
    Look("chest");
    // Counts the log's complaints about closing a popup that is not open. The block limits the
    // listener to the chests and the level end, so earlier messages do not count.
    int closedTwice = 0;
    {
        const Log::Listener listener([&closedTwice](LogType, std::string_view message) {
            closedTwice += message.starts_with("Trying to close popup") ? 1 : 0;
        });
        EXPECT_TRUE(OpenTheChests());
        EXPECT_FALSE(Bonus().IsBonusGameOngoing());
        EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
    }
    EXPECT_EQ(closedTwice, 0) << "the last chest's popup is closed once";
}

// The round's counter shows what it took as it goes; a game closed before the round has paid it pays it at its next
// start, once, where it was lost.
TEST_F(BonusGameJourney, WhatARoundTookIsPaidOnceAfterTheGameIsClosedDuringIt) {
    namespace fs = std::filesystem;
    // The process ID keeps test processes that run at the same time apart, and anything left under
    // that name is removed first.
    const fs::path root = fs::temp_directory_path() / fmt::format("corvel-bonus-closed-{}", getpid());
    fs::remove_all(root);
    // Set before the game boots, so that this round is saved in the folder copied below.
    SetSaveFolder(root / "live");
    WinIntoTheRound();
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    const std::int64_t gems = CurrenciesController::GetCurrency(Currency::GE);
    Collect(3.f);
    // Time for the save to reach the disk.
    _game->Wait(0.2f);
    std::int64_t takenCoins = 0;
    std::int64_t takenGems = 0;
    // Sums up what the round's counter already shows: CO as coins, other normal currencies as
    // gems. Chests and the like add nothing, as they are not paid as an amount.
    for (const CurrencyAmount& prize : Bonus().PendingPrizes()) {
        (prize.Currency == Currency::CO ? takenCoins : takenGems) += prize.IsNormalCurrency() ? prize.Quantity : 0;
    }
    ASSERT_GT(takenCoins + takenGems, 0) << "the round took something";
    // The round must still be unpaid when the save is copied; after its end there would be nothing
    // left to make good.
    ASSERT_TRUE(Bonus().IsBonusGameOngoing());
    // The save as it stands on the disk, as a game killed now leaves it.
    const fs::path killed = root / "killed";
    // Copied while the game still runs. A copy made after Stop could hold what an orderly shutdown
    // writes, which a killed game would not have written.
    fs::copy(root / "live", killed, fs::copy_options::recursive);
    Stop();

    SetSaveFolder(killed);
    // Both starts use the same folder. With 100 coins before the round and 30 taken in it, each
    // start must find 130: the first because it pays them, the second because it must not pay
    // again. 160 would mean that they were paid twice.
    for (int start = 0; start < 2; ++start) {
        // Adds the number of the start to any failure, which tells a missing payment from a double
        // one.
        SCOPED_TRACE(start);
        Boot(2 + start);
        _game->Wait(2.f);
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + takenCoins);
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::GE), gems + takenGems);
        Stop();
    }
    fs::remove_all(root);
}

TEST_F(BonusGameJourney, ASecondStartDuringTheRoundIsLoggedWithWhereItCameFromAndIgnored) {
    // No offer in this test, so the round leads straight to its chests after the second call.
    Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"RvCountPerBonusGame": [0]}})");
    WinIntoTheRound();
    std::string logged;
    bool secondCallerContinued = false;
    {
        const Log::Listener listener([&](LogType type, std::string_view message) {
            if (type == LogType::Exception) {
                logged = message;
            }
        });
        // Announced before the call, as the refusal is logged as an exception and would otherwise
        // count against the test.
        ExpectErrors(1);
        // The second caller passes a continuation of its own. It must not run now, nor when the
        // first round ends, which is why it is checked after the chests.
        Bonus().StartBonusGame([&] { secondCallerContinued = true; }, 100);
    }
    EXPECT_NE(logged.find("StartBonusGame called while a bonus game is ongoing\n"), std::string::npos) << logged;
    // The stack follows the first line, one frame a line.
    const auto stack = logged.substr(logged.find("ongoing\n") + 8);
    // The 8 skipped above is the length of "ongoing" with its line break, so what is left is the
    // stack alone. It must have at least two lines.
    EXPECT_GT(std::ranges::count(stack, '\n'), 1) << logged;
    EXPECT_TRUE(Bonus().IsBonusGameOngoing());
    ASSERT_TRUE(OpenTheChests());
    EXPECT_FALSE(secondCallerContinued);
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
}

/// The other forms of the round: the older configuration, the player as a hole, and the grace at the end of the clock.
class BonusGameFormsJourney : public BonusGameJourney, public testing::WithParamInterface<const char*> {};

TEST_P(BonusGameFormsJourney, PlaysTheRoundToItsEndAndPaysIt) {
    // Both configurations are set, because the variant decides which one the round uses. The newer
    // one takes a list where the older takes a single number.
    Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"RvCountPerBonusGame": [0]},
                  "Corvel.BonusGame.BonusGameConfig": {"RvCountPerBonusGame": 0}})");
    // Laid over the configuration above before the match starts, so each form of the round is
    // played by the same steps.
    ConfigureVariant(GetParam());
    WinIntoTheRound();
    const std::int64_t before = CurrenciesController::GetCurrency(Currency::CO);
    Collect(4.f);
    Look("collecting");
    ASSERT_TRUE(OpenTheChests());
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), before);
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
}

std::string FormName(const testing::TestParamInfo<const char*>& info) {
    // The names are matched to the variants below by position alone. A new variant needs its name
    // at the same place here, or the index would point at the wrong name or past the end.
    constexpr std::array Names{"Older", "Hole", "Grace", "Scattered", "Structures"};
    return Names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Forms, BonusGameFormsJourney,
                         testing::Values("bonus-game-older", "bonus-game-hole", "bonus-game-grace",
                                         "bonus-game-scattered", "bonus-game-structures"),
                         FormName);

/// The magnet and the multiplier, switched on by their variant and given a long life so that both can be seen.
class BonusPowerUpsJourney : public BonusGameJourney {
protected:
    BonusPowerUpsJourney() {
        // The pickups are a string that itself holds JSON, hence the escaped quotes. Each effect
        // lasts 4 seconds of a 12-second round, and the magnet's radius of 10 is the range that
        // the first test expects.
        Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [12], "RvCountPerBonusGame": [0],
            "PowerupPickups": "[{\"Id\":\"MagnetPickup\",\"SpawnChance\":[0.25],\"MaxCount\":[-1],\"Duration\":[4],\"Radius\":[10]},{\"Id\":\"MultiplierPickup\",\"SpawnChance\":[0.25],\"MaxCount\":[-1],\"Duration\":[4]}]"}})");
        ConfigureVariant("bonus-game-powerups");
    }

    static BonusGamePowerUpsController& PowerUps() { return *Bonus().PowerUps(); }

    static int UpgradedOnTheGrid() {
        // The strategy may be missing, and its materializer too. Either case reads as zero, so
        // this can be polled from the start of the round.
        const auto* strategy = Bonus().SpawnManager()->TriGridStrategy();
        return strategy && strategy->Materializer() ? strategy->Materializer()->CountShowingUpgrade() : 0;
    }

    static bool RevertWindowOpen() {
        const auto* strategy = Bonus().SpawnManager()->TriGridStrategy();
        // Reads as closed when there is no grid, so a wait for it to open fails by its limit and
        // does not touch a null pointer.
        return strategy && strategy->Materializer() && strategy->Materializer()->IsRevertWindowOpen();
    }

    /// The prizes on the screen that show a kind the multiplier lifts prizes to (the round's table has none itself).
    static int UpgradedInSight() {
        // Judges by the kind that a prize shows, over the whole scene, and counts it only if it is
        // in view and not yet taken. UpgradedOnTheGrid, by contrast, asks the grid itself and
        // includes what is out of sight.
        int count = 0;
        for (const Handle<Node>& root : Scenes::Roots()) {
            for (const Handle<BonusGamePrizeView>& view : root->GetAllInChildren<BonusGamePrizeView>()) {
                const BonusGamePrizeType type = view->PrizeType();
                const bool upgraded = type == BonusGamePrizeType::CoinsBig || type == BonusGamePrizeType::GemsBig ||
                                      type == BonusGamePrizeType::ClockBig;
                count += upgraded && !view->IsCollected() && view->IsInViewport(view->Owner().Position(), 0.f) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(BonusPowerUpsJourney, TheMagnetPullsAndTheMultiplierUpgradesThenBothEndAndRevert) {
    WinIntoTheRound();
    ASSERT_TRUE(BonusGamePowerUpsController::IsEnabled());
    ASSERT_TRUE(PowerUps().IsBonusGameActive());
    const auto attraction = ServiceController::Get<AttractableSpawnableService>();
    // Noted before the magnet starts, so that its end can be checked against the real value and
    // not against a number written here.
    const float ordinaryRange = attraction->CurrentRange();

    PowerUps().DebugActivate(BonusGamePrizeType::Magnet);
    _game->Wait(0.2f);
    Look("magnet-flying");
    // An effect does not begin with the call: the pickup flies to its slot first, so the test
    // waits for it to run.
    ASSERT_TRUE(_game->WaitUntil([] { return PowerUps().IsMagnetRunning(); }, 2.f));
    EXPECT_FLOAT_EQ(attraction->CurrentRange(), 10.f);
    EXPECT_EQ(PowerUps().ActiveEffectCount(), 1);
    _game->Wait(0.6f);
    Look("magnet");

    PowerUps().DebugActivate(BonusGamePrizeType::Multiplier);
    // Started while the magnet still has time left, so that both effects and both icons are there
    // together.
    ASSERT_TRUE(_game->WaitUntil([] { return PowerUps().IsMultiplierRunning(); }, 2.f));
    EXPECT_EQ(PowerUps().ActiveEffectCount(), 2);
    ASSERT_NE(PowerUps().Icons(), nullptr);
    EXPECT_EQ(PowerUps().Icons()->Order().size(), 2u);
    EXPECT_TRUE(_game->WaitUntil([] { return UpgradedOnTheGrid() > 0; }, 3.f));
    _game->Wait(0.8f);
    Look("multiplier");

    // The magnet's last second: its icon blinks.
    ASSERT_TRUE(_game->WaitUntil([] { return PowerUps().MagnetRemainingTime() < 0.9f; }, 5.f));
    _game->Wait(0.05f);
    Look("blink");

    EXPECT_TRUE(_game->WaitUntil([] { return !PowerUps().IsMagnetRunning(); }, 3.f));
    // The magnet has to give back exactly the range that it found, while the multiplier is still
    // allowed to run.
    EXPECT_FLOAT_EQ(attraction->CurrentRange(), ordinaryRange);
    EXPECT_TRUE(_game->WaitUntil([] { return !PowerUps().IsMultiplierVisualActive(); }, 5.f));
    // What is out of sight goes back once it is seen.
    EXPECT_TRUE(_game->WaitUntil([] { return UpgradedInSight() == 0; }, 3.f));
    EXPECT_TRUE(_game->WaitUntil([] { return PowerUps().ActiveEffectCount() == 0; }, 2.f));
    Look("reverted");
    ASSERT_TRUE(OpenTheChests());
    EXPECT_TRUE(_game->WaitUntil([] { return ScreenIs("LevelEndScreenView"); }, 10.f));
}

TEST_F(BonusPowerUpsJourney, AsTheWaveShrinksThePrizesInSightSinkAndComeBackAsTheyWereForASecond) {
    WinIntoTheRound();
    PowerUps().DebugActivate(BonusGamePrizeType::Multiplier);
    // Without an upgraded prize to begin with, the later checks that none is left would pass for
    // nothing.
    ASSERT_TRUE(_game->WaitUntil([] { return UpgradedOnTheGrid() > 0; }, 3.f));
    _game->Wait(1.f);
    Look("wave-grown");
    EXPECT_GT(UpgradedInSight(), 0);
    // The window belongs to the way back, so it must be closed while the wave is still out.
    EXPECT_FALSE(RevertWindowOpen());

    // The wave goes back: the prizes in view sink and come up as they were, and what comes into view inside it
    // during the next second plays the way back too.
    ASSERT_TRUE(_game->WaitUntil([] { return !PowerUps().IsMultiplierRunning(); }, 8.f));
    // The effect stops first and the window opens after it. Within 1.5 seconds it must close
    // again, and by then no prize in sight may show an upgrade.
    ASSERT_TRUE(_game->WaitUntil([] { return RevertWindowOpen(); }, 2.f));
    _game->Wait(0.1f);
    Look("revert-coming-in");
    _game->Wait(0.1f);
    Look("revert-settling");
    EXPECT_TRUE(_game->WaitUntil([] { return !RevertWindowOpen(); }, 1.5f));
    EXPECT_TRUE(_game->WaitUntil([] { return UpgradedInSight() == 0; }, 1.f));
    Look("reverted");
}

TEST_F(BonusPowerUpsJourney, TheMultiplierUpgradesTheStructuresPrizesNearItsWaveAndTheyGoBack) {
    // Comes on top of the power-ups variant that the constructor chose, so the round has both
    // structures and power-ups.
    ConfigureVariant("bonus-game-structures");
    WinIntoTheRound();
    const auto* structures = Bonus().SpawnManager()->StructuresStrategy();
    ASSERT_TRUE(structures);
    ASSERT_GT(structures->PlacedSlotCount(), 0);
    // A count of zero before the multiplier means that any upgrade seen afterwards is its doing.
    ASSERT_EQ(structures->CountShowingUpgrade(), 0);
    PowerUps().DebugActivate(BonusGamePrizeType::Multiplier);
    ASSERT_TRUE(_game->WaitUntil([] { return PowerUps().IsMultiplierRunning(); }, 2.f));
    const auto upgraded = [] { return Bonus().SpawnManager()->StructuresStrategy()->CountShowingUpgrade(); };
    EXPECT_TRUE(_game->WaitUntil([&] { return upgraded() > 0; }, 3.f));
    _game->Wait(0.6f);
    Look("structures-upgraded");
    EXPECT_TRUE(_game->WaitUntil([] { return !PowerUps().IsMultiplierVisualActive(); }, 6.f));
    // The wave's picture goes first and the prizes follow, so they are given a few seconds of
    // their own to turn back.
    EXPECT_TRUE(_game->WaitUntil([&] { return upgraded() == 0; }, 3.f));
}

TEST_F(BonusPowerUpsJourney, PowerUpsTakenOnTheArenaFlyToTheirSlotsAndStartTheirEffects) {
    StartEmptyMatch({});
    Bonus().SetUseSpawnOverride(true);
    // With 25 of each kind laid out, the circles below are likely to meet both in the time they
    // have.
    Bonus().SetSpawnOverrideCount(BonusGamePrizeType::Magnet, 25);
    Bonus().SetSpawnOverrideCount(BonusGamePrizeType::Multiplier, 25);
    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 5.f));
    bool magnet = false;
    bool multiplier = false;
    // Turns by 17.5 degrees each quarter second and stops as soon as both effects have been seen,
    // or after 8 seconds.
    for (float turned = 0.f; turned < 8.f && !(magnet && multiplier); turned += 0.25f) {
        _game->Steer(std::fmod(turned * 70.f, 360.f));
        _game->Wait(0.25f);
        // Once seen, an effect stays noted. The first may well have ended by the time the second
        // pickup is met, so asking for both at one moment could fail.
        magnet = magnet || PowerUps().IsMagnetRunning();
        multiplier = multiplier || PowerUps().IsMultiplierRunning();
    }
    _game->Steer(std::nullopt);
    Look("collected");
    EXPECT_TRUE(magnet);
    EXPECT_TRUE(multiplier);
    ASSERT_TRUE(OpenTheChests());
    // The end of the round must clear the effects and close the controller's own round, even if an
    // effect still had time left when the clock ran out.
    EXPECT_EQ(PowerUps().ActiveEffectCount(), 0);
    EXPECT_FALSE(PowerUps().IsBonusGameActive());
}

} // namespace
} // namespace Corvel
