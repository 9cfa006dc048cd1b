#include "appservices/TrackedEvents.h"
#include "appservices/localization/LanguageManager.h"
#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/signals/GameMode.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/input/Key.h"
#include "engine/object/Object.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "journeys/HomeJourney.h"
#include "journeys/NumbersFromTheRight.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpItem.h"
#include "meta/events/teambattle/arena/pumps/TeamBattleColorPumpManager.h"
#include "meta/events/teambattle/arena/views/TeamBattleGameplayViewV2.h"
#include "meta/events/teambattle/arena/views/TeamBattleProgressViewV2.h"
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/revive/RevivePopupController.h"
#include "meta/world/ProfileController.h"
#include "powers/zone/PowerZoneHandler.h"
#include "powers/zone/TeamBattlePowerZoneHandler.h"
#include "skins/SkinController.h"
#include "skins/model/SkinColors.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "utils/formatting/TextFormatHelper.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {
namespace {

constexpr std::string_view TeamBattleNow =
    R"({"TeamBattleConfig": {"IsEnabled": true, "FirstTimeAppearance": 0, "Crons": ["0 0 * * 1"]}})";
/// Game seconds that a match is let run before its last enemies are taken away.
constexpr float PlaySeconds = 90.f;

template <class Screen>
Handle<Screen> OpenScreen() {
    return ServiceController::Get<UIController>()->TryGetCurrentScreen<Screen>();
}

TeamBattleZoneManager& Teams() {
    return *ServiceController::Get<TeamBattleZoneManager>();
}

TeamBattleGameplay& Battle() {
    return *ServiceController::Get<TeamBattleGameplay>();
}

/// Places around the local player's start, across the way to the arena's middle and towards it.
struct Layout {
    Vector2 origin;
    Vector2 ahead = Normalized(-origin);
    Vector2 right{ahead.y, -ahead.x};

    Vector2 operator()(float across, float forward) const { return origin + right * across + ahead * forward; }
    /// How far a point lies to the right of the origin, and ahead of it.
    float Across(Vector2 point) const { return Dot(point - origin, right); }
    float Forward(Vector2 point) const { return Dot(point - origin, ahead); }
    std::vector<Vector2> Rectangle(Vector2 from, Vector2 to) const {
        return {(*this)(from.x, from.y), (*this)(to.x, from.y), (*this)(to.x, to.y), (*this)(from.x, to.y)};
    }
};

/// The team battle from the event's screen, on both collision paths.
class TeamBattleJourney : public HomeJourney, public testing::WithParamInterface<bool> {
public:
    static std::string NameOf(const testing::TestParamInfo<bool>& info) { return info.param ? "Custom" : "Engine"; }

protected:
    struct Result {
        bool Won = false;
        int Score = 0;
    };

    TeamBattleJourney() {
        Configure(
            fmt::format(R"({{"Corvel.CollisionSystem.CustomCollisionConfig": {{"IsEnabled": {}}}}})", GetParam()));
        Configure(TeamBattleNow);
    }

    /// Joins the blue team and returns when the local player has landed in the arena.
    void EnterArena() {
        OpenHome();
        ASSERT_TRUE(OpenScreen<TeamBattleScreenViewV2>());
        _game->Wait(1.5f);
        Tap("BlueTeam");
        _game->Wait(6.f);
        _game->Press(Key::Enter);
        const bool landed = _game->WaitUntil([] {
            const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
            return teams && teams->GetPlayer() && teams->GetPlayer()->IsStarted() &&
                   !ServiceController::Get<TeamBattleGameplay>()->IsPaused;
        });
        ASSERT_TRUE(landed);
        const auto controller = ServiceController::Get<TeamBattleController>();
        controller->OnTeamBattleFinished.Subscribe(controller.Get(),
                                                   [this](bool won, int score) { _result = Result{won, score}; });
    }

    /// Back in the ordinary game, with the event's screen open again.
    bool LeftArena() {
        return _game->WaitUntil(
            [] {
                return ServiceController::Get<GameManager>()->CurrentGameMode() == GameMode::Default &&
                       !ServiceController::TryGet<TeamBattleZoneManager>() && OpenScreen<TeamBattleScreenViewV2>();
            },
            20.f);
    }

    /// Out and home again in a small triangle, while the match lasts.
    void PlayLoops(float seconds) {
        // A battle lost on the way takes its arena with it.
        const auto running = [] {
            const auto battle = ServiceController::TryGet<TeamBattleGameplay>();
            return battle && !battle->IsEnded;
        };
        for (float played = 0.f; played < seconds && running(); played += 3.f) {
            const float heading = 90.f * static_cast<float>(static_cast<int>(played / 3.f) % 4);
            for (const float turn : {0.f, 120.f, 240.f}) {
                _game->Steer(heading + turn);
                _game->Wait(1.f);
                if (!ServiceController::TryGet<TeamBattleZoneManager>() || !running()) {
                    break;
                }
            }
        }
        _game->Steer(std::nullopt);
    }

    /// Enters the arena, where the bots stand still across it from the local player, each on a patch of its zone, and
    /// the player's zone is a square around it, so that a journey lays out the arena around the player as it needs.
    Layout EnterClearedArena(float zoneHalfSide) {
        EnterArena();
        const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
        const Vector2 across = -Normalized(local->Position2D());
        const Vector2 along{across.y, -across.x};
        float place = -14.f;
        for (const auto* team : {&Teams().Players(), &Teams().Enemies()}) {
            for (const Handle<TeamBattlePlayer>& player : *team) {
                if (player == local) {
                    continue;
                }
                const Vector2 stand = across * 32.f + along * place;
                place += 4.f;
                player->PlayWin();
                player->Owner().SetPosition(Vector3(stand, player->Position().z));
                if (player->TeamZone() != local->TeamZone()) {
                    player->TeamZone()->SetOutlineNow(Square(stand, 1.f));
                }
            }
        }
        const Layout at{local->Position2D()};
        local->TeamZone()->SetOutlineNow(at.Rectangle({-zoneHalfSide, -zoneHalfSide}, {zoneHalfSide, zoneHalfSide}));
        return at;
    }

    static std::vector<Vector2> Square(Vector2 middle, float half) {
        return {middle + Vector2{-half, -half}, middle + Vector2{half, -half}, middle + Vector2{half, half},
                middle + Vector2{-half, half}};
    }

    /// Steers the local player at the target until the condition holds. False when it did not in time.
    bool SteerTowards(Vector2 target, const std::function<bool()>& until) {
        const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
        return _game->WaitUntil([&] {
            if (until()) {
                return true;
            }
            const Vector2 way = target - local->Position2D();
            _game->Steer(std::atan2(way.y, way.x) * Math::Rad2Deg);
            return false;
        });
    }

    /// Steers the local player through the points. False when it died on the way.
    bool DriveThrough(std::initializer_list<Vector2> points) {
        constexpr float Arrival = 0.8f;
        const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
        const auto alive = [&local] { return local && !local->IsDead(); };
        return std::ranges::all_of(points, [&](Vector2 point) {
            return SteerTowards(point, [&] { return !alive() || Distance(point, local->Position2D()) < Arrival; }) &&
                   alive();
        });
    }

    std::optional<Result> _result;
};

// The badges fly in first; a team's button pressed meanwhile ends that and joins the team.
TEST_P(TeamBattleJourney, ATeamPressedWhileTheBadgesFlyInIsJoined) {
    OpenHome();
    ASSERT_TRUE(OpenScreen<TeamBattleScreenViewV2>());
    _game->Wait(0.2f);
    Tap("RedTeam");
    EXPECT_TRUE(Reaches("You are joining Team Red...", 3.f));
    EXPECT_EQ(TeamBattleController::Team(), TeamBattleController::RedTeam);
}

// The crowd that the battle's screen counts is the battle's own: a player who leaves and looks again finds it
// unchanged.
TEST_P(TeamBattleJourney, TheBattlesCrowdStaysTheSameFromVisitToVisit) {
    OpenHome();
    ASSERT_TRUE(OpenScreen<TeamBattleScreenViewV2>());
    _game->Wait(0.2f);
    Tap("RedTeam");
    const auto crowd = [this] {
        const std::string dump = _game->Ui().Dump();
        const std::size_t end = dump.find("K PLAYERS\"");
        const std::size_t start = end == std::string::npos ? end : dump.rfind('"', end);
        return start == std::string::npos ? std::string() : dump.substr(start + 1, end - start - 1);
    };
    const auto backReachable = [this] { return _game->Ui().Dump().find("MainPanel/Back\"") != std::string::npos; };
    ASSERT_TRUE(_game->WaitUntil([&] { return backReachable() && !crowd().empty(); }, 10.f));
    const std::string first = crowd();
    const int thousands = std::stoi(first);
    EXPECT_GE(thousands, 10);
    EXPECT_LE(thousands, 29);
    for (int visit = 0; visit < 3; ++visit) {
        Tap("MainPanel/Back");
        ASSERT_TRUE(_game->WaitUntil([] { return !OpenScreen<TeamBattleScreenViewV2>(); }, 5.f));
        _game->Wait(1.f);
        Tap("Column/TeamBattle");
        ASSERT_TRUE(_game->WaitUntil([&] { return backReachable() && !crowd().empty(); }, 10.f));
        EXPECT_EQ(crowd(), first) << "visit " << visit;
    }
}

// The choice of a team is left by Escape, or its arrow, as every screen is, and asks again at the next visit, where
// the arrows and Enter make it as a finger would.
TEST_P(TeamBattleJourney, TheChoiceOfATeamIsLeftByEscapeAndIsMadeByKeys) {
    OpenHome();
    ASSERT_TRUE(OpenScreen<TeamBattleScreenViewV2>());
    _game->Wait(2.f);
    ASSERT_TRUE(Shows("ChooseTeam/Back\""));
    Look("choose-team");
    _game->Press(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return !OpenScreen<TeamBattleScreenViewV2>(); }, 5.f));
    EXPECT_TRUE(_game->WaitUntil([] { return static_cast<bool>(OpenScreen<HomeScreenView>()); }, 5.f));
    EXPECT_EQ(TeamBattleController::Team(), TeamBattleController::NoTeam);
    _game->Wait(1.f);
    Tap("Column/TeamBattle");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(OpenScreen<TeamBattleScreenViewV2>()); }, 5.f));
    _game->Wait(2.f);
    EXPECT_TRUE(Shows("Choose your team")) << "the choice is asked again";
    _game->Press(Key::Right);
    _game->Wait(0.4f);
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reaches("You are joining Team Blue...", 3.f));
    EXPECT_EQ(TeamBattleController::Team(), TeamBattleController::BlueTeam);
}

/// The event's screen alone, on the one collision path.
class TeamBattleScreenJourney : public HomeJourney {
protected:
    TeamBattleScreenJourney() { Configure(TeamBattleNow); }

    /// From home, into the battle's screen that opens there, on the blue team.
    void JoinTheBlueTeam() {
        OpenHome();
        ASSERT_TRUE(OpenScreen<TeamBattleScreenViewV2>());
        _game->Wait(1.5f);
        Tap("BlueTeam");
        ASSERT_TRUE(Reaches("InProgress/Start"));
    }
};

// However wide the window, the team colours meet in its middle, and the chosen one slides over all of it.
TEST_F(TeamBattleScreenJourney, InAWideWindowTheTeamsHalvesMeetInTheMiddleAndTheChosenOneCoversIt) {
    _screenSize = {1920, 1080};
    OpenHome();
    const Handle<TeamBattleScreenViewV2> view = OpenScreen<TeamBattleScreenViewV2>();
    ASSERT_TRUE(view);
    _game->Wait(2.f);
    const Node& screen = view->Owner();
    const auto span = [](const Node& node) {
        const auto corners = node.Get<RectTransform>()->WorldCorners();
        return std::pair{corners[0].x, corners[2].x};
    };
    const auto [left, right] = span(screen);
    const Node& blue = *screen.Find("Content/ChooseTeam/Mask/Blue");
    const Node& red = *screen.Find("Content/ChooseTeam/Mask/Red");
    const float middle = (left + right) / 2.f;
    EXPECT_NEAR(span(blue).second, middle, 1.f);
    EXPECT_NEAR(span(red).first, middle, 1.f);
    EXPECT_LE(span(blue).first, left);
    EXPECT_GE(span(red).second, right);
    Look("split");

    Tap("BlueTeam");
    _game->Wait(1.5f);
    EXPECT_LE(span(blue).first, left);
    EXPECT_GE(span(blue).second, right) << "the blue half covers the screen";
    EXPECT_GE(span(red).first, right) << "the red half has left it";
    Look("blue");
}

// A battle that ends while its screen is open says "Ended" and takes no more matches, where its Play button went on
// starting them.
TEST_F(TeamBattleScreenJourney, ABattleThatEndsOnItsScreenSaysEndedAndTakesNoMoreMatches) {
    JoinTheBlueTeam();
    _game->Wait(2.f);
    const TimeSpan left = ServiceController::Get<TeamBattleController>()->MissingTime();
    ASSERT_GT(left.TotalSeconds(), 0.0);
    TimeProvider::SetUseDebugDate(true);
    DebugTimeController::SetOffset(DebugTimeController::Offset() + left + TimeSpan::FromSeconds(1.0));
    _game->Wait(2.f);
    EXPECT_FALSE(TeamBattleController::IsBattleInProgress());
    EXPECT_TRUE(Reaches("\"Ended\"", 3.f));
    Look("ended");
    Tap("InProgress/Start");
    _game->Wait(2.f);
    EXPECT_TRUE(OpenScreen<TeamBattleScreenViewV2>()) << "no match starts";
    EXPECT_EQ(ServiceController::Get<GameManager>()->CurrentGameMode(), GameMode::Default);
}

/// A language's own names of the two teams, of the player's joining the red one and of its win; empty where the
/// language is only checked for fitting, and its words are read from its texts.
struct TeamNames {
    SupportedLanguage Language;
    std::string_view Red;
    std::string_view Blue;
    std::string_view JoiningRed;
    std::string_view Won;
};

/// Five languages' words for the teams, read by their readers, and every other language to fit.
std::vector<TeamNames> EveryLanguagesTeamNames() {
    std::vector<TeamNames> languages{
        {SupportedLanguage::French, "Équipe rouge", "Équipe bleue", "Tu rejoins l'équipe rouge...", "gagne la partie"},
        {SupportedLanguage::Ukrainian, "Команда червоних", "Команда синіх", "Ти вступаєш до команди червоних...",
         "перемагає в матчі!"},
        {SupportedLanguage::Hebrew, "הקבוצה האדומה", "הקבוצה הכחולה", "מצטרפים לקבוצה האדומה...", "מנצחת במשחק!"},
        {SupportedLanguage::Swedish, "Röda laget", "Blå laget", "Du går med i röda laget...", "vinner matchen!"},
        {SupportedLanguage::Hindi, "लाल टीम", "नीली टीम", "आप लाल टीम में जुड़ रहे हैं...", "मैच जीत गई!"},
    };
    for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
        if (std::ranges::find(languages, language, &TeamNames::Language) == languages.end()) {
            languages.push_back({.Language = language});
        }
    }
    return languages;
}

class TeamNamesJourney : public TeamBattleScreenJourney, public testing::WithParamInterface<TeamNames> {
protected:
    /// The text expected, or the current language's own for `term`.
    static std::string Expected(std::string_view given, std::string_view term) {
        return given.empty() ? Localization::Translate(term) : std::string(given);
    }

    /// Every visible text fits its rectangle, and no two touch: the tall strokes of Nastaliq reach the line above or
    /// below where the room is tight. From the right, the numbers that words part read in those words' order.
    void ExpectAllFit(std::string_view moment) {
        for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
            ADD_FAILURE() << moment << ": \"" << text.text << "\" does not fit " << text.path;
        }
        const std::vector<CanvasSighting> inks = CanvasQuery::FrontTextInks();
        for (std::size_t a = 0; a < inks.size(); ++a) {
            for (std::size_t b = a + 1; b < inks.size(); ++b) {
                const Rect touch = inks[a].rect.Intersection(inks[b].rect);
                EXPECT_FALSE(touch.width > 1.f && touch.height > 1.f)
                    << moment << ": \"" << inks[a].text << "\" touches \"" << inks[b].text << "\"";
            }
        }
        if (Localization::IsRightToLeft()) {
            for (const std::string& wrong : NumbersReadFromTheLeftOnTheScreen()) {
                ADD_FAILURE() << moment << " reads from the left: " << wrong;
            }
        }
        Look(fmt::format("{}-{}", moment, Localization::CurrentLanguageCode()));
    }

    /// A label that reads `text` whole, whatever direction mark leads it.
    bool ShowsWhole(std::string_view text) const { return Shows(fmt::format("{}\"", text)); }

    /// The size at which the label that reads `text` is drawn, or 0.
    static float SizeOf(std::string_view text) {
        for (const Handle<Label>& label : Scenes::FindAll<Label>()) {
            if (label->Text().ends_with(text)) {
                return label->Layout().FontSize();
            }
        }
        return 0.f;
    }
};

// Each team has its own name in each language, the colour agreeing with the word for a team where the language wants
// it, on the team choice, the event's screen and the match's result: "Команда червоних", not "Команда Червоні". The two
// names stand in one size, and every text fits.
TEST_P(TeamNamesJourney, EachTeamIsNamedInTheLanguagesOwnWords) {
    OpenHome();
    ServiceController::Get<LanguageManager>()->SetLanguage(GetParam().Language).Forget();
    _game->Wait(1.f);
    const std::string red = Expected(GetParam().Red, "TeamBattle/RedTeam");
    const std::string blue = Expected(GetParam().Blue, "TeamBattle/BlueTeam");
    Tap("Back");
    Tap("Column/TeamBattle");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(OpenScreen<TeamBattleScreenViewV2>()); }, 5.f));
    _game->Wait(2.f);
    EXPECT_TRUE(ShowsWhole(red));
    EXPECT_TRUE(ShowsWhole(blue));
    EXPECT_GT(SizeOf(red), 0.f);
    EXPECT_FLOAT_EQ(SizeOf(red), SizeOf(blue)) << "the two teams are named in one size";
    ExpectAllFit("choose-team");

    Tap("RedTeam");
    EXPECT_TRUE(Reaches(Expected(GetParam().JoiningRed, "TeamBattle/JoiningRed"), 3.f));
    ExpectAllFit("joining");
    ASSERT_TRUE(Reaches("InProgress/Start"));
    // The names fade in once the chosen badge has landed.
    EXPECT_TRUE(_game->WaitUntil([&] { return ShowsWhole(red) && ShowsWhole(blue); }, 5.f));
    _game->Wait(1.f);
    ExpectAllFit("battle");

    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] {
        const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
        return teams && teams->GetPlayer() && teams->GetPlayer()->IsStarted() &&
               !ServiceController::Get<TeamBattleGameplay>()->IsPaused;
    }));
    Teams().KillEnemyTeam();
    ASSERT_TRUE(_game->WaitUntil(
        [] {
            const auto view = OpenScreen<TeamBattleGameplayViewV2>();
            return view && view->ResultPanel()->IsShowingWon();
        },
        5.f));
    _game->Wait(1.5f);
    EXPECT_TRUE(ShowsWhole(red));
    EXPECT_TRUE(Shows(Expected(GetParam().Won, "TeamBattle/Won")));
    ExpectAllFit("result");
}

INSTANTIATE_TEST_SUITE_P(Languages, TeamNamesJourney, testing::ValuesIn(EveryLanguagesTeamNames()),
                         [](const testing::TestParamInfo<TeamNames>& info) {
                             return std::string(Enum::Name(info.param.Language));
                         });

// The battle's time left shows in each language's own units: in full on its screen ("01d 05h") and short on its home
// button ("1d 5h").
TEST_F(TeamBattleScreenJourney, TheTimeLeftShowsInTheLanguagesUnitsOnTheBattlesScreenAndOnItsHomeButton) {
    JoinTheBlueTeam();
    struct Case {
        SupportedLanguage language;
        double hoursLeft;
        std::string_view screen;
        std::string_view button;
    };
    for (const Case& each :
         {Case{SupportedLanguage::English, 29.5, "01d 05h", "1d 5h"},
          Case{SupportedLanguage::Hebrew, 80.5, "03\u200F\u05D9\u05F3 08\u200F\u05E9\u05E2\u05F3",
               "3\u200F\u05D9\u05F3 8\u200F\u05E9\u05E2\u05F3"},
          Case{SupportedLanguage::Arabic, 55.5, "02\u200F\u064A 07\u200F\u0633", "2\u200F\u064A 7\u200F\u0633"}}) {
        ServiceController::Get<LanguageManager>()->SetLanguage(each.language).Forget();
        _game->Wait(1.f);
        // Some days and hours and a half before the battle ends.
        const TimeSpan left = ServiceController::Get<TeamBattleController>()->MissingTime();
        TimeProvider::SetUseDebugDate(true);
        DebugTimeController::SetOffset(DebugTimeController::Offset() + left -
                                       TimeSpan::FromSeconds(each.hoursLeft * 3600.0));
        const TimeSpan missing = ServiceController::Get<TeamBattleController>()->MissingTime();
        EXPECT_EQ(TextFormatHelper::TimeSpanToString(missing, 2, /*monospaced=*/false, /*shortFormat=*/false),
                  each.screen);
        EXPECT_EQ(TextFormatHelper::TimeSpanToString(missing, 2, /*monospaced=*/false, /*shortFormat=*/true),
                  each.button);
        EXPECT_TRUE(Reaches(fmt::format("\"{}\"", each.screen), 3.f))
            << "the battle's screen in " << Localization::CurrentLanguage();
        Look(fmt::format("screen-{}", Localization::CurrentLanguageCode()));
        Tap("Back");
        ASSERT_TRUE(OpenScreen<HomeScreenView>());
        EXPECT_TRUE(Reaches(fmt::format("\"{}\"", each.button), 3.f))
            << "its home button in " << Localization::CurrentLanguage();
        Look(fmt::format("home-{}", Localization::CurrentLanguageCode()));
        Tap("TeamBattle");
        ASSERT_TRUE(Reaches("InProgress/Start"));
    }
}

TEST_P(TeamBattleJourney, ASeededBattleIsPlayedToItsResult) {
    EnterArena();
    EXPECT_EQ(Teams().Players().size(), 4u);
    EXPECT_EQ(Teams().Enemies().size(), 4u);
    EXPECT_EQ(Teams().GetPlayer()->GetTeamColor(), TeamColor::Blue);
    const auto& pumps = ServiceController::Get<TeamBattleColorPumpManager>()->Buildings;
    ASSERT_EQ(pumps.size(), 1u);
    EXPECT_GT(Distance(pumps.front()->Owner().Position2D(), Teams().GetPlayer()->Position2D()), 20.f);
    Look("arena");
    PlayLoops(PlaySeconds);
    Look("played");
    if (ServiceController::TryGet<TeamBattleZoneManager>() && !Battle().IsEnded) {
        RecordProperty("ended", "by the debug menu");
        Teams().KillEnemyTeam();
    }
    if (ServiceController::TryGet<TeamBattleGameplay>() && Battle().IsWin) {
        _game->Wait(1.5f);
        Look("won");
        const auto view = OpenScreen<TeamBattleGameplayViewV2>();
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->ResultPanel()->IsShowingWon());
    }
    ASSERT_TRUE(LeftArena());
    ASSERT_TRUE(_result.has_value());
    EXPECT_EQ(TeamBattleController::LocalPlayerScore(), _result->Won ? 1 : 0);
    EXPECT_GE(_result->Score, 0);
    _game->Wait(2.f);
    Look("back");
}

TEST_P(TeamBattleJourney, TheLastEnemyDownWinsAndScoresForTheTeam) {
    EnterArena();
    bool finished = false;
    Battle().MatchFinished.Subscribe(&Battle(), [&finished](bool won) { finished = won; });
    Teams().KillEnemyTeam();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(Battle().IsWin);
    EXPECT_EQ(TeamBattleController::LocalPlayerScore(), 1);
    _game->Wait(2.f);
    Look("won");
    const auto view = OpenScreen<TeamBattleGameplayViewV2>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->ResultPanel()->IsShowingWon());
    EXPECT_EQ(view->ResultPanel()->TopGradientColor(), TeamBattleController::BlueTeamColor);
    ASSERT_TRUE(LeftArena());
    ASSERT_TRUE(_result.has_value());
    EXPECT_TRUE(_result->Won);
    _game->Wait(2.5f);
    Look("crowned");
}

TEST_P(TeamBattleJourney, DecliningTheReviveWithTeammatesAliveLeavesAtOnce) {
    EnterArena();
    bool finished = false;
    Battle().MatchFinished.Subscribe(&Battle(), [&finished](bool) { finished = true; });
    const TrackedEvents events;
    Teams().GetPlayer()->Die({.Reason = DeathReason::hit_own_trail});
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 5.f));
    EXPECT_EQ(TrackedEvents::Count("player_killed"), 1);
    EXPECT_TRUE(TrackedEvents::Contains("game_mode=\"team_battle\""));
    EXPECT_TRUE(TrackedEvents::Contains("reason=\"hit_own_trail\""));
    EXPECT_TRUE(TrackedEvents::Contains("revive_offered=true"));
    Look("revive");
    ServiceController::Get<RevivePopupController>()->TryDecline();
    ASSERT_TRUE(LeftArena());
    EXPECT_FALSE(finished);
    ASSERT_TRUE(_result.has_value());
    EXPECT_FALSE(_result->Won);
    EXPECT_EQ(TeamBattleController::LocalPlayerScore(), 0);
}

// Where own trails kill, a bot once fell on the trail that it had just drawn: every bot was gone within seconds of
// leaving its zone, and the battle was won for a player who had not moved.
TEST_P(TeamBattleJourney, WhereOwnTrailsKillTheBotsOutliveTheTrailsTheyDraw) {
    SetCohort("DeadlyOwnTrail");
    EnterArena();
    ASSERT_FALSE(FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled());
    std::vector<const IPlayer*> killed;
    int ownTrailDeaths = 0;
    EventBus::KillAchieved.Subscribe(&Battle(), [&killed](const Handle<IPlayer>&, const Handle<IPlayer>& victim,
                                                          DeathReason) { killed.push_back(victim.Get()); });
    EventBus::BotDied.Subscribe(&Battle(), [&](const Handle<IPlayer>& bot) {
        ownTrailDeaths += std::ranges::find(killed, bot.Get()) == killed.end() ? 1 : 0;
    });
    const std::size_t bots = Teams().Players().size() - 1 + Teams().Enemies().size();
    for (float played = 0.f; played < 4.f && !Battle().IsEnded; played += 0.25f) {
        _game->Wait(0.25f);
    }
    EXPECT_FALSE(Battle().IsEnded) << "decided in four seconds of play";
    EXPECT_EQ(ownTrailDeaths, 0) << "of " << bots << " bots";
    // Their trails are there to be cut, their own heads kept off the newest of them.
    int withColliders = 0;
    for (const auto* team : {&Teams().Players(), &Teams().Enemies()}) {
        for (const Handle<TeamBattlePlayer>& player : *team) {
            withColliders += player && player->IsAI() && player->TrailColliderPoints().size() >= 2 ? 1 : 0;
        }
    }
    EXPECT_GT(withColliders, 0);
}

// The newest trail is kept off its own head, not off the rest of it: a loop that crosses itself still ends there.
TEST_P(TeamBattleJourney, WhereOwnTrailsKillAPlayerWhoCrossesItsOwnTrailFalls) {
    SetCohort("DeadlyOwnTrail");
    const Layout at = EnterClearedArena(3.f);
    // Out, across and back, turning on the way, and then across the way out.
    ASSERT_TRUE(DriveThrough({at(0.f, 12.f), at(6.f, 12.f), at(6.f, 7.f)}));
    EXPECT_FALSE(DriveThrough({at(-5.f, 7.f)}));
    EXPECT_TRUE(Teams().GetPlayer() == nullptr || Teams().GetPlayer()->IsDead());
}

TEST_P(TeamBattleJourney, ZonesOfATeamMergeAndTheOtherTeamIsCut) {
    EnterArena();
    auto& registry = *ServiceController::Get<TeamBattleZonesManager>();
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const Handle<TeamBattlePlayer> mate = Teams().Players()[Teams().Players()[0] == local ? 1 : 0];
    const Handle<TeamBattleZone> own = local->TeamZone();
    const Handle<TeamBattleZone> theirs = mate->TeamZone();
    ASSERT_NE(own, theirs);

    // A band from the own zone to the teammate's makes the two one zone, which both then own.
    const Vector2 from = ToVector2(own->ZoneBounds().Center());
    const Vector2 to = ToVector2(theirs->ZoneBounds().Center());
    const Vector2 across = Normalized(Perpendicular(to - from)) * 1.5f;
    own->SetOutlineNow(std::vector<Vector2>{from - across, to - across, to + across, from + across});
    registry.ProcessOverlappingZones(own);
    EXPECT_TRUE(theirs->IsDestroyed());
    EXPECT_EQ(mate->OwnZone(), Handle<ZoneBase>(own));
    EXPECT_TRUE(own->IsPointInside(to));

    // A bar through the middle of an enemy zone cuts it in two; the piece without its owner is a new zone of its team.
    const Handle<TeamBattlePlayer> enemy = Teams().Enemies().front();
    const Handle<TeamBattleZone> target = enemy->TeamZone();
    const float before = registry.GetAreaFor(Team::Enemy);
    const std::size_t zones = registry.GetZones().size();
    const Vector2 middle = ToVector2(target->ZoneBounds().Center());
    own->SetOutlineNow(std::vector<Vector2>{middle + Vector2{-0.5f, -10.f}, middle + Vector2{0.5f, -10.f},
                                            middle + Vector2{0.5f, 10.f}, middle + Vector2{-0.5f, 10.f}});
    registry.ProcessOverlappingZones(own);
    EXPECT_LT(registry.GetAreaFor(Team::Enemy), before);
    EXPECT_FALSE(target->IsDestroyed());
    EXPECT_EQ(registry.GetZones().size(), zones + 1);
    EXPECT_FALSE(enemy->IsDead());

    // Each side's bar reaches as far as its team has come, and no further.
    Battle().UpdatePercentage(false);
    _game->Wait(0.5f);
    const auto progress = OpenScreen<TeamBattleGameplayViewV2>()->Progress();
    for (const bool ours : {true, false}) {
        const float area = ours ? Teams().PlayerArea() : Teams().EnemyArea();
        EXPECT_GT(area, 0.f);
        EXPECT_NEAR(progress->FillValue(ours), std::min(area, 1.f), 1e-4f);
        EXPECT_NEAR(progress->FillWidth(ours), progress->FillValue(ours) * progress->FullFillWidth(), 0.5f);
    }
}

/// The warnings of loops that found no end on their zone's outline, logged while it lives.
struct ZonePointMisses {
    std::vector<std::string> messages;
    Log::Listener listener{[this](LogType type, std::string_view message) {
        if (type == LogType::Warning && message.find("Zone point") != std::string_view::npos) {
            messages.emplace_back(message);
        }
    }};
};

// A step out of the own zone and straight back leaves a trail of three points: its loop starts where the player left.
TEST_P(TeamBattleJourney, AShortStepOutAndBackClosesItsLoopFromWhereThePlayerLeft) {
    EnterArena();
    ZonePointMisses misses;
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const Handle<TeamBattleZone> own = local->TeamZone();
    const Vector2 centre = ToVector2(own->ZoneBounds().Center());
    own->SetOutlineNow(std::vector<Vector2>{centre + Vector2{-6.f, -6.f}, centre + Vector2{6.f, -6.f},
                                            centre + Vector2{6.f, 6.f}, centre + Vector2{-6.f, 6.f}});
    const float before = own->MeshArea();

    std::vector<Vector2> mid{centre + Vector2{-1.f, 5.8f}, centre + Vector2{0.f, 8.f}, centre + Vector2{1.f, 5.8f}};
    std::vector<Vector2> left = mid;
    std::vector<Vector2> right;
    for (const Vector2 point : mid) {
        right.push_back(point + Vector2{0.f, -0.5f});
    }
    TrailUtils::OffsetPoints(left, right);
    EXPECT_TRUE(own->CloseLoop(left, right, mid, *local, /*checkOverflow=*/false));
    EXPECT_GT(own->MeshArea(), before + 1.f);
    EXPECT_TRUE(own->IsPointInside(centre + Vector2{0.f, 6.8f}));
    EXPECT_THAT(misses.messages, testing::IsEmpty());
}

// A trail that ends in a teammate's zone is painted into the own zone, and the step from there back into the own zone
// stays on the team's ground: it starts no trail and closes no loop.
TEST_P(TeamBattleJourney, ATrailIntoATeammatesZoneIsPaintedInWithoutALoop) {
    EnterArena();
    ZonePointMisses misses;
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    int loops = 0;
    local->LoopClosed.Subscribe([&loops](const Handle<IPlayer>&) { ++loops; });
    const auto heading = [&local](Vector2 target) {
        const Vector2 way = target - local->Position2D();
        return std::atan2(way.y, way.x) * Math::Rad2Deg;
    };

    // Out of the own zone and into the nearest teammate's: the trail is painted in and the two zones become one.
    Handle<TeamBattlePlayer> mate;
    for (const Handle<TeamBattlePlayer>& player : Teams().Players()) {
        const auto distance = [&local](const Handle<TeamBattlePlayer>& other) {
            return Distance(ToVector2(other->TeamZone()->ZoneBounds().Center()), local->Position2D());
        };
        if (player != local && player->TeamZone() != local->TeamZone() &&
            (!mate || distance(player) < distance(mate))) {
            mate = player;
        }
    }
    ASSERT_TRUE(mate);
    const Vector2 theirs = ToVector2(mate->TeamZone()->ZoneBounds().Center());
    const bool joined = _game->WaitUntil(
        [&] {
            _game->Steer(heading(theirs));
            return mate->OwnZone() == local->OwnZone() || local->IsDead();
        },
        15.f);
    _game->Steer(std::nullopt);
    ASSERT_TRUE(joined);
    ASSERT_FALSE(local->IsDead());
    _game->Wait(0.2f);
    EXPECT_TRUE(local->IsInOwnZone());
    EXPECT_TRUE(local->Points().empty());
    EXPECT_TRUE(local->TeamZone()->IsPointInside(theirs));
    EXPECT_EQ(loops, 0);
    EXPECT_THAT(misses.messages, testing::IsEmpty());
    Look("painted-in");
}

// A cut that takes the whole zone from under a player out on its trail hands it the team's first zone, far away: the
// ribbon that it then paints into a teammate's zone is ground of its own, and the far zone keeps its outline.
TEST_P(TeamBattleJourney, ATrailPaintedIntoATeammatesZoneFarFromTheOwnIsGroundOfItsOwn) {
    const Layout at = EnterClearedArena(4.f);
    auto& registry = *ServiceController::Get<TeamBattleZonesManager>();
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const auto blueZones = [&registry] {
        std::vector<Handle<TeamBattleZone>> zones;
        for (const Handle<ZoneBase>& zone : registry.GetZones()) {
            const Handle<TeamBattleZone> team = zone.As<TeamBattleZone>();
            if (team && !team->IsDestroyed() && team->GetTeam() == Team::Player) {
                zones.push_back(team);
            }
        }
        return zones;
    };
    const auto isBlueGround = [&blueZones](Vector2 point) {
        return std::ranges::any_of(blueZones(), [point](const auto& zone) { return zone->IsPointInside(point); });
    };
    Handle<TeamBattleZone> heir;
    Handle<TeamBattlePlayer> mate;
    for (const Handle<TeamBattleZone>& zone : blueZones()) {
        if (zone != local->TeamZone() && !heir) {
            heir = zone;
        }
    }
    for (const Handle<TeamBattlePlayer>& player : Teams().Players()) {
        if (player != local && player->TeamZone() != local->TeamZone() && player->TeamZone() != heir) {
            mate = player;
        }
    }
    ASSERT_TRUE(heir && mate);
    mate->TeamZone()->SetOutlineNow(at.Rectangle({-4.f, 12.f}, {4.f, 24.f}));
    mate->Owner().SetPosition(Vector3(at(3.f, 22.f), mate->Position().z));
    const Vector2 far = ToVector2(heir->ZoneBounds().Center());
    const float farArea = heir->MeshArea();
    ZonePointMisses misses;

    ASSERT_TRUE(DriveThrough({at(0.f, 0.f), at(0.f, 8.f)}));
    ASSERT_FALSE(local->Points().empty());
    const Handle<TeamBattleZone> enemy = Teams().Enemies().front()->TeamZone();
    enemy->SetOutlineNow(at.Rectangle({-6.f, -6.f}, {6.f, 5.f}));
    registry.ProcessOverlappingZones(enemy);
    ASSERT_EQ(local->TeamZone(), heir);
    ASSERT_FALSE(local->IsInOwnZone());

    ASSERT_TRUE(SteerTowards(at(0.f, 16.f), [&] { return local->IsDead() || local->Points().empty(); }));
    _game->Steer(std::nullopt);
    ASSERT_FALSE(local->IsDead());
    _game->Wait(0.2f);
    EXPECT_TRUE(isBlueGround(at(0.f, 9.f)));
    EXPECT_TRUE(local->TeamZone()->IsPointInside(at(0.f, 9.f)));
    EXPECT_EQ(local->OwnZone(), mate->OwnZone());
    EXPECT_FALSE(heir->IsDestroyed());
    EXPECT_TRUE(heir->IsPointInside(far));
    EXPECT_NEAR(heir->MeshArea(), farArea, 0.5f);
    EXPECT_THAT(misses.messages, testing::IsEmpty());
    Look("painted-in-far-from-home");
}

// Out of the own zone, round two corners and into a colour pump far from where the trail left: a loop closed from the
// tower would take in the whole corner, which none of its circles reaches.
TEST_P(TeamBattleJourney, ATrailTakenIntoAColourPumpJoinsTheZoneAsDrawn) {
    const Layout at = EnterClearedArena(4.f);
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const Handle<TeamBattleColorPumpItem> pump =
        ServiceController::Get<TeamBattleColorPumpManager>()->Buildings.front();
    const Vector2 tower = at(-6.f, 20.f);
    pump->Owner().SetPosition(ToVector3(tower));
    ZonePointMisses misses;

    ASSERT_TRUE(DriveThrough({at(0.f, 0.f), at(10.f, 0.f), at(10.f, 20.f), at(2.f, 20.f)}));
    ASSERT_GT(local->Points().size(), 2u);
    const Vector2 drawn = local->Points()[local->Points().size() / 2];
    const bool pumping = SteerTowards(tower, [&] { return local->IsPumping() || local->IsDead(); });
    _game->Steer(std::nullopt);
    ASSERT_TRUE(pumping && !local->IsDead());
    Look("pumping-after-a-trail");
    ASSERT_TRUE(_game->WaitUntil([&] { return !local->IsPumping(); }));
    Look("pumped-after-a-trail");
    const Handle<TeamBattleZone> own = local->TeamZone();
    EXPECT_TRUE(own->IsPointInside(drawn));
    EXPECT_TRUE(own->IsPointInside(tower));
    EXPECT_FALSE(own->IsPointInside(at(5.f, 10.f)));
    EXPECT_THAT(misses.messages, testing::IsEmpty());
}

// An enemy zone that grows over the ground where the player stands leaves it outside its own without a step over the
// outline: the trail that it lays from there begins on its zone's rim, and the loop that it closes starts there.
TEST_P(TeamBattleJourney, AZoneCutFromUnderThePlayerLetsItsNextLoopStartFromTheRim) {
    const Layout at = EnterClearedArena(6.f);
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const Handle<TeamBattleZone> own = local->TeamZone();
    ASSERT_TRUE(DriveThrough({at(-3.f, 0.f)}));
    ASSERT_TRUE(SteerTowards(at(8.f, 0.f), [&] { return at.Across(local->Position2D()) > 1.f; }));
    ASSERT_TRUE(local->IsInOwnZone());
    ZonePointMisses misses;

    // The enemy's ground takes the half of the zone that the player drives in.
    const Handle<TeamBattleZone> theirs = Teams().Enemies().front()->TeamZone();
    theirs->SetOutlineNow(at.Rectangle({-1.f, -8.f}, {12.f, 8.f}));
    ServiceController::Get<TeamBattleZonesManager>()->ProcessOverlappingZones(theirs);
    _game->Wait(0.1f);
    ASSERT_FALSE(local->IsInOwnZone());
    ASSERT_FALSE(local->Points().empty());
    EXPECT_LT(ZoneUtils::GetSqrDistanceToBoundary(own->ZonePoints(), local->Points().front()), 0.01f);
    EXPECT_TRUE(own->IsPointInside(local->Points().front()));

    ASSERT_TRUE(DriveThrough({at(8.f, 0.f), at(8.f, 10.f), at(-3.f, 10.f), at(-3.f, 3.f)}));
    EXPECT_TRUE(local->IsInOwnZone());
    EXPECT_TRUE(local->Points().empty());
    EXPECT_TRUE(own->IsPointInside(at(4.f, 5.f)));
    EXPECT_THAT(misses.messages, testing::IsEmpty());
    Look("looped-from-the-rim");
}

// A teammate's capture can grow the zone that the two share over both ends of the player's trail while it is out, and
// over the player too: the loop that this closes starts and ends where the trail crosses the zone's outline now.
TEST_P(TeamBattleJourney, ALoopClosedWhereTheZoneGrewOverTheTrailsEndsStartsAndEndsOnItsOutline) {
    const Layout at = EnterClearedArena(4.f);
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const Handle<TeamBattleZone> own = local->TeamZone();
    ZonePointMisses misses;
    ASSERT_TRUE(DriveThrough({at(0.f, 0.f), at(0.f, 16.f), at(4.f, 16.f)}));
    ASSERT_TRUE(SteerTowards(at(4.f, 0.f), [&] { return at.Forward(local->Position2D()) < 13.5f; }));
    ASSERT_FALSE(local->IsInOwnZone());

    // More of the trail than not now lies in the zone, which leaves its ends no nearer way out.
    own->SetOutlineNow(at.Rectangle({-4.f, -4.f}, {12.f, 14.f}));
    ASSERT_TRUE(_game->WaitUntil([&] { return local->IsInOwnZone(); }));
    _game->Steer(std::nullopt);
    EXPECT_TRUE(local->Points().empty());
    EXPECT_TRUE(own->IsPointInside(at(2.f, 15.f)));
    EXPECT_FALSE(own->IsPointInside(at(-3.f, 15.f)));
    EXPECT_FALSE(own->IsPointInside(at(6.f, 15.f)));
    EXPECT_THAT(misses.messages, testing::IsEmpty());
    Look("looped-over-grown-ends");
}

TEST_P(TeamBattleJourney, AWatchedVideoBringsThePlayerBackInItsTeamsZone) {
    EnterArena();
    const Handle<TeamBattlePlayer> first = Teams().GetPlayer();
    first->Die({.Reason = DeathReason::hit_own_trail});
    EXPECT_FALSE(Teams().GetPlayer());
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 5.f));
    _game->Wait(3.f);
    Tap("Video");
    const bool back = _game->WaitUntil(
        [] {
            const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
            return teams && teams->GetPlayer() && teams->GetPlayer()->IsStarted();
        },
        10.f);
    ASSERT_TRUE(back);
    Look("revived");
    const Handle<TeamBattlePlayer> revived = Teams().GetPlayer();
    EXPECT_TRUE(revived->IsReviveSpawn);
    EXPECT_EQ(Battle().RvReviveCount, 1);
    EXPECT_EQ(Battle().TotalReviveCount(), 2);
    EXPECT_EQ(revived->GetTeam(), Team::Player);
    ASSERT_TRUE(revived->OwnZone());
    EXPECT_TRUE(revived->OwnZone()->IsPointInside(revived->Position2D()));
    EXPECT_FALSE(Battle().IsPaused);

    // The battle knows no share painted, so a later revive costs what the economy's formula for it gives: 15 gems
    // for the second.
    revived->Die({.Reason = DeathReason::hit_own_trail});
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 5.f));
    _game->Wait(3.f);
    const std::vector<Json> buttons = _game->Ui()["buttons"].Items();
    const auto gems =
        std::ranges::find_if(buttons, [](const Json& button) { return button["path"].AsString().ends_with("/Gems"); });
    ASSERT_NE(gems, buttons.end());
    EXPECT_EQ(Strings::Trim((*gems)["text"].AsString()), "15") << "and the gem beside it";
    Look("second-revive");
}

TEST_P(TeamBattleJourney, APowerOfATeamPlayerWatchesTheEnemiesInItsTeamsGround) {
    EnterArena();
    std::vector<std::pair<Handle<IPlayer>, bool>> entered;
    std::vector<std::pair<Handle<IPlayer>, bool>> exited;
    const Ref<PowerZoneHandler> handler = PowerZoneHandlerFactory::GetNewHandler(
        *Teams().GetPlayer(),
        [&entered](const Handle<IPlayer>& player, bool own) { entered.emplace_back(player, own); },
        [&exited](const Handle<IPlayer>& player, bool own) { exited.emplace_back(player, own); }, nullptr, nullptr);
    ASSERT_TRUE(handler.As<TeamBattlePowerZoneHandler>());

    // Enemies are reported as they come and go, with the flag set for their own team's ground.
    handler->OnPowerActivated(true);
    EXPECT_TRUE(entered.empty()) << "nobody stands in the other team's ground yet";
    const Handle<TeamBattlePlayer> enemy = Teams().Enemies().front();
    enemy->EnteredZone.Raise(enemy, ZoneInfo::Enemy);
    enemy->EnteredZone.Raise(enemy, ZoneInfo::Team);
    enemy->ExitedZone.Raise(enemy, ZoneInfo::Enemy);
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[0].first, Handle<IPlayer>(enemy));
    EXPECT_FALSE(entered[0].second);
    EXPECT_TRUE(entered[1].second);
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_FALSE(exited[0].second);

    // A teammate is not watched, and nobody is once the power has ended.
    Teams().Players().back()->EnteredZone.Raise(Teams().Players().back(), ZoneInfo::Enemy);
    handler->OnPowerActivated(false);
    enemy->EnteredZone.Raise(enemy, ZoneInfo::Enemy);
    EXPECT_EQ(entered.size(), 2u);
    handler->OnPowerDestroyed();
}

TEST_P(TeamBattleJourney, AColourPumpPaintsItsUsersTeamGround) {
    EnterArena();
    const auto& pumps = ServiceController::Get<TeamBattleColorPumpManager>()->Buildings;
    ASSERT_FALSE(pumps.empty());
    const Handle<TeamBattleColorPumpItem> pump = pumps.front();
    const Vector2 tower = pump->Owner().Position2D();
    const float before = Teams().PlayerArea();
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    for (float waited = 0.f; waited < 20.f && local && !local->IsDead() && !pump->IsUsed(); waited += 0.1f) {
        const Vector2 way = tower - local->Position2D();
        _game->Steer(std::atan2(way.y, way.x) * Math::Rad2Deg);
        _game->Wait(0.1f);
    }
    _game->Steer(std::nullopt);
    ASSERT_TRUE(local && !local->IsDead()) << "the way to the tower crossed an enemy";
    ASSERT_TRUE(pump->IsUsed());
    _game->Wait(1.f);
    Look("pumping");
    _game->Wait(3.f);
    EXPECT_GT(Teams().PlayerArea(), before);
    EXPECT_TRUE(local->OwnZone()->IsPointInside(tower));
}

TEST_P(TeamBattleJourney, AKillByThePlayerCountsAndABotsKillDoesNot) {
    EnterArena();
    const Handle<TeamBattlePlayer> local = Teams().GetPlayer();
    const std::size_t enemies = Teams().Enemies().size();
    const Handle<TeamBattlePlayer> mate =
        Teams().Players().back() == local ? Teams().Players().front() : Teams().Players().back();
    Teams().Enemies().front()->Die({.Reason = DeathReason::hit_trail, .Killer = mate});
    EXPECT_EQ(mate->KillCount, 0);
    EXPECT_EQ(Teams().Enemies().size(), enemies - 1);

    Teams().KillClosestEnemy();
    EXPECT_EQ(local->KillCount, 1);
    EXPECT_EQ(Teams().Enemies().size(), enemies - 2);
    EXPECT_EQ(local->Train()->Cars().size(), 1u) << "the victim joins the killer's train";
    _game->Wait(0.5f);
    Look("kill");
    EXPECT_TRUE(Shows("Kill!"));
    EXPECT_FALSE(Battle().IsEnded);

    // The cheer is the player's language's, as every other text of the battle.
    Localization::SetCurrentLanguage("Arabic");
    Teams().KillClosestEnemy();
    _game->Wait(0.5f);
    EXPECT_EQ(local->KillCount, 2);
    Look("kill-ar");
    EXPECT_TRUE(Shows("إطاحة!"));
    Localization::SetCurrentLanguage("English");
}

/// Fills what the game keeps for as long as it runs, once for every bot that could be met: each picture's sprite, and
/// each skin's effect colours in every look. Bots that die come back with another picture and skin, so without this
/// the count would go on rising for dozens of battles before these fill.
void MeetEveryBotLook() {
    const auto profiles = ServiceController::Get<ProfileController>();
    for (int picture = 0; picture < profiles->ProfilePictureCount(); ++picture) {
        profiles->GetProfilePictureById(picture);
    }
    for (const Ref<SkinModel>& skin : ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable()) {
        for (const bool multiplayer : {false, true}) {
            for (int look = 0; look <= SkinColors::TwinLooks; ++look) {
                skin->GetVfxColorProvider(multiplayer, look);
            }
        }
    }
}

// Each battle builds an arena of its own, and a battle that left it behind would add dozens each time, won or lost.
// What the game keeps for each bot that it has met is filled first, and the name tags' pool grows to the most players
// seen standing at once (one tag more is some 30 objects), so the count stands after a few battles.
TEST_P(TeamBattleJourney, BattlesInARowLeaveNothingBehind) {
    constexpr int Battles = 24;
    constexpr int SettledAfter = 18;
    constexpr std::size_t MostGrowthWhenSettled = 10;
    if (GetParam()) {
        GTEST_SKIP() << "what a battle leaves behind does not hang on the collision path";
    }
    OpenHome();
    MeetEveryBotLook();
    ASSERT_TRUE(OpenScreen<TeamBattleScreenViewV2>());
    _game->Wait(1.5f);
    Tap("BlueTeam");
    _game->Wait(6.f);
    std::size_t settled = 0;
    for (int battle = 1; battle <= Battles; ++battle) {
        Tap("Start");
        ASSERT_TRUE(_game->WaitUntil([] {
            const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
            return teams && teams->GetPlayer() && teams->GetPlayer()->IsStarted() &&
                   !ServiceController::Get<TeamBattleGameplay>()->IsPaused;
        }));
        _game->Steer(45.f * static_cast<float>(battle));
        _game->Wait(3.f);
        _game->Steer(std::nullopt);
        if (battle % 2 == 0) {
            Teams().KillEnemyTeam();
        } else {
            Teams().KillMyTeam();
            if (_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 5.f)) {
                ServiceController::Get<RevivePopupController>()->TryDecline();
            }
        }
        // The third game played opens a chest at home before the event's screen comes back.
        for (int tap = 0; tap < 10 && !LeftArena(); ++tap) {
            if (Shows("Continue")) {
                Tap("Continue");
            } else {
                _game->Tap(Vector2{270.f, 500.f});
            }
        }
        ASSERT_TRUE(LeftArena()) << "battle " << battle;
        _game->Wait(3.f);
        if (battle == SettledAfter) {
            settled = Object::LiveCount();
        }
    }
    EXPECT_LE(Object::LiveCount(), settled + MostGrowthWhenSettled);
}

INSTANTIATE_TEST_SUITE_P(Collision, TeamBattleJourney, testing::Bool(), TeamBattleJourney::NameOf);

} // namespace
} // namespace Corvel
