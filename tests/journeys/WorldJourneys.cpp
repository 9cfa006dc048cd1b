/*
 * Drives a running game through matches, level ends, the world map and restarts, and checks the
 * screens, the coins and the saved progress on the way. A test boots the game on a save folder,
 * ends a match by a win or a loss, leaves the level end, and then meets either home or, after a
 * conquest, the map. Kills are played out by copying the save at a chosen moment and booting from
 * the copy later. The fixture shares one scratch folder, one game at a time and a count of
 * expected errors, which is compared once the game has shut down.
 */
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "drive/Driver.h"
#include "economy/CurrenciesController.h"
#include "engine/audio/Sounds.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Paths.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "journeys/ChestReveal.h"
#include "meta/levelend/LevelEndScreenView.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldSimulationController.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/placeholder/AdCanvas.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "utils/lighting/LightController.h"
#include "utils/lighting/LightViews.h"
#include "utils/loading/LoadingView.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace Corvel {
namespace {

namespace fs = std::filesystem;

// Nothing runs until Boot is called, so a test can first write overlays or choose a window size.
// The helpers that assert return void, as the ASSERT macros demand, and a failed one leaves that
// helper alone: the test that called it runs on.
class WorldJourney : public testing::Test {
protected:
    ~WorldJourney() override {
        // The game goes before its folder, so that nothing it writes while closing is left behind,
        // and before the error count is read, so that errors logged during shutdown count too.
        _game.reset();
        fs::remove_all(_folder);
        // The comparison is exact: an error that a test announced and that was not logged fails it
        // just as an unannounced one does.
        EXPECT_EQ(Log::ErrorCount(), _expectedErrors);
    }

    /// From the save of that name; a new player when there is none.
    void Boot(const std::string& save = "save", std::vector<fs::path> overlays = {}, Vector2Int size = {540, 960}) {
        // The old game must be gone before the overlay file is rewritten and the next game opens
        // the save. Calling Boot twice with the same name is thus a restart.
        _game.reset();
        overlays.push_back(Paths::Asset("config/variants/home-first.json"));
        overlays.push_back(QuickBonusRound());
        _game.emplace(DriveOptions{.data = _folder / save, .overlays = std::move(overlays), .size = size});
        // The controller may not be registered yet while the game loads, hence TryGet. The arena
        // is asked for last, once a started match shows that loading has come that far.
        ASSERT_TRUE(_game->WaitUntil([] {
            const auto match = ServiceController::TryGet<GameplayController>();
            return match && match->IsStarted() && Arena().IsReady();
        }));
        _game->Wait(1.f);
    }

    void StartMatch() {
        Match().Play();
        // The local player can still be null just after Play, so both its presence and its start
        // are awaited before a caller uses it.
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Match().GetLocalPlayer()->IsStarted(); }));
    }

    /// What a match adds to the country: its whole percent, as the first countries show it.
    static int Added(float percent) {
        // The cast drops the fraction and the floor is 1: a shown percent of 7.9 would add 7, and
        // one of 0.4 would still add 1. Tests that sum up several matches must round each one this
        // way before adding.
        return std::max(1, static_cast<int>(EarlyProgressInterpolationSession::ShownPercent(percent)));
    }

    // The percentage is set before the kill, because the match ends with whatever the player holds
    // at that moment.
    void LoseAt(float percent) {
        StartMatch();
        Match().GetLocalPlayer()->SetZonePercent(percent);
        Match().GetLocalPlayer()->KillPlayer(/*fromVictory=*/false);
        ASSERT_TRUE(Reach("LevelEndScreenView"));
    }

    void Win() {
        StartMatch();
        Match().GetLocalPlayer()->DebugFillLevelCompletely();
        ASSERT_TRUE(Reach("LevelEndScreenView"));
    }

    /// A win's bonus round, whose clock runs out at once with no video to offer, so that the level end follows.
    fs::path QuickBonusRound() const {
        // Boot calls this before a game exists, so the folder may not be there yet. It is harmless
        // on later boots, when the folder stands and the file is simply written again.
        fs::create_directories(_folder);
        const fs::path overlay = _folder / "quick-bonus-round.json";
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before its path is handed to the game.
        std::ofstream(overlay) << R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [0],
                                                                             "RvCountPerBonusGame": [0]}})";
        return overlay;
    }

    // Between two screens there may be no current one, which counts as not there yet. A timeout
    // gives false rather than a failure, so callers wrap this in ASSERT_TRUE or EXPECT_TRUE.
    bool Reach(const std::string& screen) {
        return _game->WaitUntil([&] { return Ui().CurrentScreen() && Ui().CurrentScreen()->TypeName() == screen; });
    }

    /// With CORVEL_GALLERY set, keeps `count` pictures `seconds` apart, from now on.
    void KeepFrames(std::string_view name, float seconds, int count) {
        // Without the variable the loop does not run and no game time passes. With it, 6 pictures
        // 0.3 apart take 1.8 seconds of the game, so the checks after a call must hold with and
        // without that delay.
        const char* gallery = std::getenv("CORVEL_GALLERY");
        for (int frame = 0; gallery && frame < count; ++frame) {
            _game->Shot(fs::path(gallery) / fmt::format("{}-{}.png", name, frame));
            _game->Wait(seconds);
        }
    }

    // Searches the whole dump, which holds the paths of controls as well as their texts. That is
    // why a caller can look for a button with "/Claim" and for a label with its words.
    bool Shows(std::string_view text) const { return _game->Ui().Dump().find(text) != std::string::npos; }

    // Leaves by whichever way the level end offers: Continue where there is no prize to claim,
    // otherwise Claim, and then Continue if a countdown follows. It expects the level end to be
    // the current screen, and does not wait for the screen that comes next.
    void LeaveLevelEnd() {
        const auto screen = Ui().TryGetCurrentScreen<LevelEndScreenView>();
        ASSERT_TRUE(_game->WaitUntil([&] { return screen->State() == LevelEndState::MilestonesPending; }));
        _game->Wait(0.8f);
        if (!Shows("/Claim")) {
            _game->Tap("Continue");
            return;
        }
        _game->Tap("Claim");
        // Where the next match would start by itself, the claim leads to its countdown, beside the way home.
        ASSERT_TRUE(_game->WaitUntil([&] { return !screen || !screen->IsOpen() || Shows("/Continue"); }, 5.f));
        // The claim may have closed the screen or done away with it altogether, so the handle is
        // tested before it is used. A screen that is still open is the one showing its countdown.
        if (screen && screen->IsOpen()) {
            _game->Wait(0.3f);
            _game->Tap("Continue");
        }
    }

    // Accepts the country that the map's card shows and waits for home. Where a skin reveal comes
    // before the map, the caller has to leave that first.
    void ConfirmNextCountry() {
        ASSERT_TRUE(Reach("WorldScreenView"));
        _game->Wait(4.f);
        _game->Tap("Confirm");
        ASSERT_TRUE(Reach("HomeScreenView"));
        _game->Wait(1.f);
    }

    /// What a kill of the process would leave behind now.
    void CopySave(const std::string& name) const {
        // Preferences still in memory are written out first, or the copy would lack them. The name
        // must be new within the test: the copy has no overwrite option, so existing files would
        // make it throw. Boot with the same name then starts from this moment.
        Preferences::Save();
        fs::copy(Paths::DataDirectory(), _folder / name, fs::copy_options::recursive);
    }

    // Leaves the first country as the one still to be won, so that a single win completes the
    // world.
    static void OwnAllButTheFirst() {
        const CountryList& all = ServiceController::Get<WorldCountryController>()->AllActiveCountries();
        for (const auto& country : std::span(all).subspan(1)) {
            ServiceController::Get<WorldSimulationController>()->Take(*country);
        }
    }

    // These look the service up at each call instead of keeping it, because Boot replaces the game
    // and its services. They need a booted game.
    static GameplayController& Match() { return *ServiceController::Get<GameplayController>(); }
    static PlaygroundView& Arena() { return *ServiceController::Get<PlaygroundView>(); }
    static WorldController& World() { return *ServiceController::Get<WorldController>(); }
    static UIController& Ui() { return *ServiceController::Get<UIController>(); }
    static std::int64_t Coins() { return CurrenciesController::GetCurrency(Currency::CO); }

    // The process id keeps test runs that go on side by side out of each other's saves. Tests
    // within one process reuse the path one after the other, which works because the destructor
    // empties it.
    const fs::path _folder = fs::temp_directory_path() / fmt::format("corvel-world-{}", getpid());
    // Starts from the count so far, so that errors logged earlier in the same process are not held
    // against this test. A test that provokes an error raises it by one.
    int _expectedErrors = Log::ErrorCount();
    std::optional<Driver> _game;
};

TEST_F(WorldJourney, TheMapThatSlidAwayComesBackForAConquest) {
    Boot();
    // The second round is the real check: by then the map has been opened and has left the screen,
    // and it must come back for another conquest.
    for (int conquest = 0; conquest < 2; ++conquest) {
        Win();
        LeaveLevelEnd();
        ASSERT_TRUE(Reach("WorldScreenView"));
        _game->Wait(3.5f);
        _game->Tap("Confirm");
        _game->Wait(2.f);
        if (conquest == 0) {
            // The first country won unlocks a rare skin, revealed on coming home.
            LeaveSkinReveal(*_game);
        }
        // The map lights its own scene, and gives the home its lights back.
        const auto lights = ServiceController::Get<LightController>();
        _game->Tap("Bar/World");
        _game->Wait(1.f);
        EXPECT_EQ(lights->CurrentLightId(), LightIds::World);
        EXPECT_TRUE(ServiceController::TryGet<WorldLightView>());
        _game->Tap("Bar/Home");
        _game->Wait(1.f);
        EXPECT_EQ(lights->CurrentLightId(), LightIds::Home);
    }
}

TEST_F(WorldJourney, MatchesAddUpInTheCountryAndSurviveARestart) {
    Boot();
    LoseAt(18.6f);
    int progress = Added(18.6f);
    // Taken while the level end is still the current screen; from home it could no longer be found
    // this way. The handle later shows whether the screen was kept.
    const Handle<LevelEndScreenView> levelEnd = Ui().TryGetCurrentScreen<LevelEndScreenView>();
    EXPECT_TRUE(_game->WaitUntil([] { return Sounds::IsPlaying("Country_Points_Count"); }, 5.f))
        << "the country's points tick up as they fill";
    LeaveLevelEnd();
    ASSERT_TRUE(Reach("HomeScreenView"));
    // The level end is kept for the next match, but not the character that it showed.
    _game->Wait(1.f);
    ASSERT_TRUE(levelEnd);
    for (const auto& display : levelEnd->Owner().GetAllInChildren<SkinDisplayView>(Search::IncludeInactive)) {
        EXPECT_FALSE(display->HasSkin());
    }

    LoseAt(24.f);
    progress += Added(24.f);
    // Skips while the points are still counting up, so the full sum must appear at once: the first
    // match's share plus this one's.
    _game->Wait(0.45f);
    _game->Tap("Skip");
    EXPECT_TRUE(Shows(fmt::format("{}%", progress)));
    LeaveLevelEnd();
    ASSERT_TRUE(Reach("HomeScreenView"));

    Boot();
    EXPECT_EQ(World().CurrentPlayerFillingProgressInt(), progress);
    EXPECT_GE(World().DataModel().CurrentCountryGamesStarted(), 2);
    EXPECT_FALSE(World().IsUnlocked());
}

TEST_F(WorldJourney, AConquestLeadsToTheMapWhereTheNextCountryIsChosen) {
    Boot();
    int conquests = 0;
    // The total is read inside the handler, so the 1 expected below shows that the country had
    // been counted before the event was raised. Raised too early, it would leave 0.
    EventBus::CountryComplete.Subscribe([&](auto) { conquests = WorldDataModel().TotalCountriesConqueredCount(); });
    // A copy, because the arena's own points change when the next country is laid out and the two
    // surfaces are compared then.
    const std::vector<Vector2> firstArena = Arena().Points();
    Win();
    EXPECT_EQ(conquests, 1);
    LeaveLevelEnd();
    // The map is laid out behind the clouds, which part once it stands.
    const auto covered = [] { return ServiceController::Get<LoadingView>()->IsVisible(); };
    ASSERT_TRUE(_game->WaitUntil(covered, 5.f));
    KeepFrames("World-clouds", 0.3f, 6);
    ASSERT_TRUE(Reach("WorldScreenView"));
    EXPECT_TRUE(_game->WaitUntil([&] { return !covered(); }, 5.f));
    _game->Wait(4.f);

    // The card opens on the first pickable country, so one tap on Next must bring up the one at
    // index 1.
    const auto second = World().PickableCountries().at(1);
    _game->Tap("Next");
    _game->Wait(1.f);
    EXPECT_TRUE(Shows(second->LocalizedName()));
    // Going to fill it, a splash of the player's paint covers the map and opens on home.
    _game->Tap("Confirm");
    // Checked with no wait in between: the splash has to cover the map from the very tap.
    EXPECT_TRUE(covered());
    KeepFrames("World-fill", 0.15f, 8);
    ASSERT_TRUE(Reach("HomeScreenView"));
    EXPECT_TRUE(_game->WaitUntil([&] { return !covered(); }, 3.f));
    // The next arena must be more than a twentieth larger: a first surface of 1000 would need over
    // 1050.
    EXPECT_GT(MathUtils::GetPolygonSurface(Arena().Points()), 1.05f * MathUtils::GetPolygonSurface(firstArena));
    // The code is copied out as a string, since the country itself belongs to the game that the
    // next Boot ends.
    const std::string chosen = second->code;

    Boot();
    EXPECT_EQ(World().CurrentPlayerFillingCountry()->code, chosen);
    EXPECT_EQ(World().LastPlayerFillingCountry()->code, "us");
    EXPECT_EQ(World().CurrentPlayerFillingProgressInt(), 0);
    EXPECT_TRUE(World().IsUnlocked());
    // The choice was made before the restart and is final, so a second one is refused.
    EXPECT_FALSE(World().ChooseCountry(*World().PickableCountries().front()));
}

TEST_F(WorldJourney, BeingKilledDuringTheLevelEndNeitherLosesNorRepeatsWhatWasEarned) {
    Boot();
    World().SetCurrentPlayerFillingProgressInt(90);
    LoseAt(40.f);
    // What goes beyond 100 percent is paid at 5 coins a point. If the match added 25, the overfill
    // would be 90 + 25 - 100 = 15, worth 75 coins.
    const int overfill = 90 + Added(40.f) - 100;
    const std::int64_t unpaid = Coins();
    // Copied with no wait after the level end opens, before the overfill is paid. The three copies
    // thus stand before that payment, after it, and after the claim.
    CopySave("opening");
    _game->Wait(4.f);
    EXPECT_EQ(Coins(), unpaid + overfill * 5);
    CopySave("overfilled");
    LeaveLevelEnd();
    CopySave("claimed");
    ASSERT_TRUE(Reach("WorldScreenView"));
    const std::int64_t paid = Coins();

    // Whichever moment the game was killed at, it must end with the same coins and one conquest: a
    // lost payment would leave fewer coins, a repeated one more.
    for (const char* save : {"opening", "overfilled", "claimed"}) {
        SCOPED_TRACE(save);
        Boot(save);
        // The rare skin that the conquest unlocked is owed, and comes before the map.
        LeaveSkinReveal(*_game);
        ASSERT_TRUE(Reach("WorldScreenView"));
        _game->Wait(0.5f);
        EXPECT_TRUE(Shows("United States conquered!"));
        ConfirmNextCountry();
        EXPECT_EQ(World().DataModel().TotalCountriesConqueredCount(), 1);
        EXPECT_EQ(Coins(), paid);
    }
}

TEST_F(WorldJourney, PrizesAreMultipliedOnlyByAWholeVideoAndPaidOnceWhereverTheGameIsKilled) {
    Boot();
    Win();
    _game->Wait(4.f);
    const std::int64_t unpaid = Coins();
    CopySave("offered");
    _game->Tap("Multiply");
    _game->Wait(1.5f);
    CopySave("watching");
    // Closing the video early must pay nothing and leave the offer open, as the second tap on
    // Multiply relies on it.
    _game->Tap("CloseAd");
    _game->Wait(2.f);
    EXPECT_EQ(Coins(), unpaid);

    _game->Tap("Multiply");
    ASSERT_TRUE(_game->WaitUntil([&] { return Coins() > unpaid; }));
    CopySave("multiplied");
    // In the running game the reveal waits until home is reached, so the map comes first here.
    // After a kill the reveal comes at the start, and gainAfterKill takes the two in the opposite
    // order.
    ConfirmNextCountry();
    LeaveSkinReveal(*_game);
    const std::int64_t multiplied = Coins() - unpaid;

    const auto gainAfterKill = [&](const char* save) {
        Boot(save);
        LeaveSkinReveal(*_game);
        ConfirmNextCountry();
        return Coins() - unpaid;
    };
    const std::int64_t plain = gainAfterKill("offered");
    EXPECT_GT(plain, 0);
    // The plain prize, taken without the video, is the measure: if it were 50, the multiplied one
    // must be at least 100. A kill during the video gives the plain prize, and one after it
    // neither loses the multiplied prize nor pays it twice.
    EXPECT_GE(multiplied, 2 * plain);
    EXPECT_EQ(gainAfterKill("watching"), plain);
    EXPECT_EQ(gainAfterKill("multiplied"), multiplied);
}

/// The league's way in, in a phone's window, a small phone's and a wide one.
class WorldLeagueJourney : public WorldJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    // One picture and a wait of zero, so the test keeps its timing with or without a gallery. The
    // first moment in the smallest phone's window would be saved as
    // league-390x844-world-painted-0.png.
    void Look(std::string_view moment) {
        KeepFrames(fmt::format("league-{}x{}-{}", GetParam().x, GetParam().y, moment), 0.f, 1);
    }
};

TEST_P(WorldLeagueJourney, TheLastCountryOpensTheLeagueWhereAWholeArenaWinsACrown) {
    Boot("save", {}, GetParam());
    OwnAllButTheFirst();
    // The handler holds its own share of the list, so the list lives as long as the subscription
    // does, even past the end of the test.
    const auto reports = std::make_shared<std::vector<std::pair<std::string, int>>>();
    Sdk::AnalyticsManager::Events().OnTrackCustomEvent.Subscribe([reports](const Sdk::CustomEventInfo& event) {
        // The name is looked up in "show" events alone, since other events need not carry one. The
        // intro has no count of its own and is noted with 0, so that one list can check the order
        // of all three reports.
        if (event.Name == "show" && event.ContextProperties.at("name").AsString() == "world_league_intro") {
            reports->emplace_back("world_league_intro", 0);
        } else if (event.Name == "world_completed") {
            reports->emplace_back(event.Name, event.ContextProperties.at("complete_count").AsInt());
        } else if (event.Name == "world_league_game") {
            reports->emplace_back(event.Name, event.ContextProperties.at("crown_gain").AsInt());
        }
    });
    Win();
    LeaveLevelEnd();
    ASSERT_TRUE(Reach("WorldScreenView"));
    _game->Wait(4.f);
    Look("world-painted");
    EXPECT_FALSE(WorldLeagueController::UserEnrolled());
    _game->Tap("Confirm");
    ASSERT_TRUE(Reach("HomeScreenView"));
    EXPECT_TRUE(WorldLeagueController::UserEnrolled());
    _game->Wait(1.f);
    Look("league-home");

    StartMatch();
    Look("league-match");
    Match().GetLocalPlayer()->DebugFillLevelCompletely();
    ASSERT_TRUE(Reach("LevelEndScreenView"));
    _game->Wait(2.f);
    Look("league-level-end");
    LeaveLevelEnd();
    ASSERT_TRUE(Reach("HomeScreenView"));
    _game->Wait(1.f);
    Look("league-crown");
    EXPECT_EQ(ServiceController::Get<WorldLeagueController>()->CrownCount(), 1);
    EXPECT_EQ(World().DataModel().WorldCompletedCount(), 1);
    using Report = std::pair<std::string, int>;
    EXPECT_EQ(*reports,
              (std::vector<Report>{{"world_completed", 1}, {"world_league_intro", 0}, {"world_league_game", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldLeagueJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{390, 844}, Vector2Int{1280, 720}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             // Gives names such as 540x960. The framework wants them unique and
                             // made of letters, digits and underscores.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST_F(WorldJourney, ADamagedWorldStateIsSetAsideAndUnknownCountriesAreDropped) {
    Boot();
    const auto simulation = ServiceController::Get<WorldSimulationController>();
    // A repeated country and an unknown one are both dropped on loading, which leaves a single
    // "us" and logs no error.
    VandorStorage::SetString(WorldSimulationController::StateKey, R"({"localPlayer":{"countries":["us","?","us"]}})");
    simulation->Load();
    EXPECT_EQ(simulation->LocalPlayer()->countries, std::vector<std::string>{"us"});

    VandorStorage::SetString(WorldSimulationController::StateKey, "{cut off");
    simulation->Load();
    // Loading the cut-off text logs exactly one error, which the destructor would otherwise report
    // as unexpected. The player then owns nothing, and the raw text is kept under a key of its
    // own.
    ++_expectedErrors;
    EXPECT_EQ(simulation->OwnedCountryCount(), 0);
    EXPECT_EQ(VandorStorage::GetString("WorldStateModel.damaged"), "{cut off");
}

TEST_F(WorldJourney, TheNextMatchBeginsByItself) {
    Boot();
    LoseAt(1.f);
    _game->Wait(2.f);
    if (const char* gallery = std::getenv("CORVEL_GALLERY")) {
        _game->Shot(fs::path(gallery) / "World-countdown.png");
    }
    ASSERT_TRUE(_game->WaitUntil([] { return Ui().CurrentScreen()->TypeName() == "GameScreenView"; }));
    // The match's interface shows at once, so the level end leaves at once too, where it faded out across it.
    EXPECT_FALSE(Shows("Best ever"));
    EXPECT_TRUE(_game->WaitUntil([] { return Match().IsInGame(); }));
}

TEST_F(WorldJourney, TheBannerCoversNoButtonOfTheLevelEndOrTheCountryCard) {
    // The menus' banner shows while it has something to ask the player to: a team battle.
    fs::create_directories(_folder);
    // Written before Boot, which reads its overlays as the game starts.
    const fs::path battle = _folder / "team-battle.json";
    std::ofstream(battle) << R"({"TeamBattleConfig": {"IsEnabled": true, "FirstTimeAppearance": 0,
                                                     "Crons": ["0 0 * * 1"]}})";
    Boot("save", {Paths::Asset("config/variants/banners.json"), battle});
    ASSERT_TRUE(Sdk::AdsManager::GetBanner().IsShowing());
    // In window pixels, as the driver reports the buttons.
    const float bannerTop = Screen::Size().y * (1.f - Sdk::AdCanvas::BannerHeight / Kit::Theme::ScreenHeight);
    const auto expectClear = [&](std::string_view name) {
        const Json buttons = _game->Ui()["buttons"];
        const auto button = std::ranges::find_if(buttons.Items(), [name](const Json& it) {
            return it["path"].AsString().ends_with(fmt::format("/{}", name));
        });
        ASSERT_NE(button, buttons.Items().end()) << name;
        const Json& rect = (*button)["rect"];
        // The rectangle is x, y, width, height, so this is the button's lower edge. With the
        // banner's top at 864, a button at 800 that is 50 high ends at 850 and is clear.
        EXPECT_LE(rect.At(1).AsFloat() + rect.At(3).AsFloat(), bannerTop) << name;
    };

    Win();
    const auto screen = Ui().TryGetCurrentScreen<LevelEndScreenView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return screen->State() == LevelEndState::MilestonesPending; }));
    _game->Wait(0.8f);
    // A banner that found nothing as the game started is loaded again after a growing wait.
    constexpr float BannerRetrySeconds = 65.f;
    ASSERT_TRUE(_game->WaitUntil([] { return Sdk::AdsManager::GetBanner().IsOnScreen(); }, BannerRetrySeconds));
    expectClear("Claim");
    _game->Tap("Claim");
    ASSERT_TRUE(Reach("WorldScreenView"));
    _game->Wait(4.f);
    // Without a banner on screen the next check would prove nothing, so its presence is required
    // first.
    ASSERT_TRUE(Sdk::AdsManager::GetBanner().IsOnScreen());
    expectClear("Confirm");
}

TEST_F(WorldJourney, EnterPressesTheMainButtonFromTheLevelEndToTheNextMatchButNotUnderAPopup) {
    Boot();
    Win();
    const auto screen = Ui().TryGetCurrentScreen<LevelEndScreenView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return screen->State() == LevelEndState::MilestonesPending; }));
    _game->Wait(0.8f);
    const std::int64_t before = Coins();
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reach("WorldScreenView"));
    EXPECT_GT(Coins(), before);
    _game->Wait(4.f);
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reach("HomeScreenView"));
    LeaveSkinReveal(*_game);
    _game->Wait(1.f);

    _game->Tap("Settings");
    ASSERT_TRUE(_game->WaitUntil([] { return Ui().CurrentPopup() != nullptr; }));
    _game->Wait(0.5f);
    _game->Press(Key::Enter);
    _game->Wait(1.f);
    // Enter must not reach home's play button through the popup. The same key starts the match
    // once Escape has closed it, which shows that the popup was what held it back.
    EXPECT_FALSE(Match().IsInGame());
    _game->Press(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return Ui().CurrentPopup() == nullptr; }));
    _game->Wait(0.5f);
    _game->Press(Key::Enter);
    EXPECT_TRUE(_game->WaitUntil([] { return Match().IsInGame(); }));
}

TEST_F(WorldJourney, OnTheMapTheFirstArrowTakesLetsGoAndTheArrowsGoFromTheCardsArrowsDownToIt) {
    Boot("save", {}, {1280, 720});
    Win();
    const auto screen = Ui().TryGetCurrentScreen<LevelEndScreenView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return screen->State() == LevelEndState::MilestonesPending; }));
    _game->Wait(0.8f);
    // The level end is left by key and not by a tap, because the map's first arrow press depends
    // on the keys having been used last.
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reach("WorldScreenView"));
    _game->Wait(4.f);
    // The path of the focused control, or an empty string when none has the focus.
    const auto ring = [] {
        const Handle<Node> focused = Kit::KeyboardFocus::Focused();
        return focused ? CanvasQuery::PathOf(*focused) : std::string{};
    };
    // The keys were used last: the ring rests on the screen's main button, and the first arrow goes on from there.
    EXPECT_EQ(ring(), "") << "no control is in the ring yet";
    // Up first, then Right until the ring reaches Next, with four presses at most. If Up lands on
    // the card's other arrow, one Right is enough and the loop stops after two.
    for (int press = 0; press < 4 && !ring().ends_with("Row/Next"); ++press) {
        _game->Press(press == 0 ? Key::Up : Key::Right);
        _game->Wait(0.3f);
    }
    ASSERT_TRUE(ring().ends_with("Row/Next")) << ring();
    // "Let's go!" spans the card under the arrow, its middle far to the arrow's side.
    _game->Press(Key::Down);
    _game->Wait(0.3f);
    EXPECT_TRUE(ring().ends_with("Country/Confirm")) << ring();
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reach("HomeScreenView"));
}

TEST_F(WorldJourney, InAWideWindowTheTabsAndTheLevelEndKeepToAColumnInTheMiddle) {
    Boot("save", {}, {1600, 900});
    // In window pixels: the layout's width at the scale that fits its height.
    const float half = Kit::Theme::ScreenWidth * (900.f / Kit::Theme::ScreenHeight) / 2.f;
    // The section picks the list of the dump to search, since a label such as Gain is among the
    // texts and not the buttons.
    const auto expectInColumn = [&](std::string_view section, std::string_view name) {
        const Json items = _game->Ui()[section];
        const auto item = std::ranges::find_if(items.Items(), [name](const Json& it) {
            return it["path"].AsString().ends_with(fmt::format("/{}", name));
        });
        ASSERT_NE(item, items.Items().end()) << name;
        const Json& rect = (*item)["rect"];
        EXPECT_GE(rect.At(0).AsFloat(), 800.f - half) << name;
        EXPECT_LE(rect.At(0).AsFloat() + rect.At(2).AsFloat(), 800.f + half) << name;
    };

    expectInColumn("buttons", "Shop");
    expectInColumn("buttons", "World");

    Win();
    const auto screen = Ui().TryGetCurrentScreen<LevelEndScreenView>();
    ASSERT_TRUE(_game->WaitUntil([&] { return screen->State() == LevelEndState::MilestonesPending; }));
    _game->Wait(0.8f);
    expectInColumn("buttons", "Multiply");
    expectInColumn("buttons", "Claim");
    expectInColumn("texts", "Gain");
}

/// The countries are shared out, so that no one test is long.
class EveryCountryJourney : public WorldJourney, public testing::WithParamInterface<Continent> {};

TEST_P(EveryCountryJourney, AMatchStartsOnLand) {
    Boot();
    // Past the tutorial, whose fixed spawn point suits the first country alone.
    World().DataModel().SetTotalCountriesConqueredCount(1);
    for (const auto& country : ServiceController::Get<WorldCountryController>()->AllActiveCountries()) {
        if (country->continent != GetParam()) {
            continue;
        }
        // Names the country in a failure's message, as one test goes through a whole continent.
        SCOPED_TRACE(country->code);
        EXPECT_TRUE(country->RectangleFlag());
        // The match under way is ended before the country changes. The order matters after that
        // too: the new code is set, the event has the arena laid out for it, and Play waits until
        // that arena is ready.
        Match().TerminateGameWithoutProgress();
        World().DataModel().SetCurrentCountryCode(country->code);
        ServiceController::Get<WorldEventBus>()->ArenaChanged.Raise();
        ASSERT_TRUE(_game->WaitUntil([] { return Arena().IsReady(); }));
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return !!Match().GetLocalPlayer(); }));
        // The spawn point is tested against the outline of the country just laid out, so a start
        // in the sea fails here.
        EXPECT_TRUE(Arena().IsPositionInside(Match().GetLocalPlayer()->Position2D()));
    }
}

// A continent left out of this list would leave its countries untested, because the loop skips
// those of any other continent than its parameter.
INSTANTIATE_TEST_SUITE_P(World, EveryCountryJourney,
                         testing::Values(Continent::NorthAmerica, Continent::SouthAmerica, Continent::Europe,
                                         Continent::Africa, Continent::Asia, Continent::Oceania));

} // namespace
} // namespace Corvel
