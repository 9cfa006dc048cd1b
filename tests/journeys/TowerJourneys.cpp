#include "appservices/localization/LanguageManager.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/Canvas.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/platform/window/Viewport.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "features/devicetier/DeviceTierService.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/arena/pump/PumpTowerView.h"
#include "gameplay/arena/rules/PassiveBotsOnReviveController.h"
#include "gameplay/arena/towers/Tower.h"
#include "gameplay/arena/towers/TowersController.h"
#include "gameplay/arena/tutorial/QuickRespawnController.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/InterfaceCover.h"
#include "journeys/LoggedWarnings.h"
#include "journeys/MatchJourney.h"
#include "meta/world/WorldDataModel.h"
#include "ui/framework/UIController.h"
#include "ui/widgets/GenericConfirmationPopup.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace Corvel {
namespace {

constexpr Vector2 TowerSpot{0.f, -8.f};
constexpr float PaintedCircle = Math::Pi * 10.f * 10.f;

class TowerJourney : public CollisionPathJourney {
protected:
    /// Starts a match and drives into the tower, which stands outside the player's zone.
    Handle<Spawnable> Enter(const std::function<Handle<Spawnable>()>& make) {
        StartEmptyMatch({0.f, -20.f});
        const Handle<Spawnable> tower = make();
        tower->OnSpawn(ToVector3(TowerSpot));
        _game->Steer(90.f);
        _game->Wait(0.7f);
        Look("idle");
        EXPECT_TRUE(WaitFor([] { return Local().IsPumping(); }));
        return tower;
    }

    Handle<Spawnable> EnterPumpTower() {
        return Enter([] { return MakeRef<PumpTowerInstanceSource>()->GetInstance(); });
    }

    bool WaitFor(const std::function<bool()>& condition, float seconds = 5.f) {
        return _game->WaitUntil(condition, seconds);
    }
};

TEST_P(TowerJourney, APumpTowerPaintsItsCircleAndLetsItsUserOutHoweverItIsStaged) {
    ConfigureVariant("swallowing-towers");
    for (const char* variant : {"None", "Swallowed", "Jumping"}) {
        SCOPED_TRACE(variant);
        Configure(fmt::format(R"({{"Corvel.PumpTowerRespawn.PumpTowerRespawnConfig": {{"Variant": "{}"}}}})", variant));
        const Handle<Spawnable> tower = EnterPumpTower();
        const Vector2 entry = Local().Position2D();
        _game->Wait(2.f);
        Look("pumping");
        EXPECT_TRUE(Local().IsPumping());
        EXPECT_LT(Distance(Local().Position2D(), entry), 0.3f);

        ASSERT_TRUE(WaitFor([] { return !Local().IsPumping(); }, 1.5f));
        EXPECT_NEAR(Local().PlayerZone()->MeshArea(), PaintedCircle, 0.15f * PaintedCircle);
        EXPECT_TRUE(Local().SkinContainer()->ActiveSelf());
        EXPECT_EQ(VandorStorage::GetInt(GenericColorPumpItem::TowerActivationCounterKey), 1);
        EXPECT_TRUE(WaitFor([&] { return !tower->Owner().ActiveSelf(); }, 1.1f));
        EXPECT_GT(Distance(Local().Position2D(), entry), 1.f);
    }
}

TEST_P(TowerJourney, AnAbortedUseLeavesThePlayerAsItWasAndTheTowerFitForReuse) {
    const Handle<Spawnable> tower = EnterPumpTower();
    _game->Wait(0.2f);
    ServiceController::Get<SpawnManager>()->CancelActivePumpTowers();
    EXPECT_FALSE(Local().IsPumping());
    EXPECT_FALSE(tower.As<ColorPumpItemBase>()->IsUsed());
    const float area = Local().PlayerZone()->MeshArea();
    _game->Wait(1.5f);
    EXPECT_TRUE(Local().SkinContainer()->ActiveSelf());
    EXPECT_LT(Magnitude(Local().SkinContainer()->LocalPosition()), 1.f);
    EXPECT_FLOAT_EQ(Local().PlayerZone()->MeshArea(), area);
}

TEST_P(TowerJourney, AUserWhoLeavesTheMatchStopsThePumping) {
    const Handle<Spawnable> tower = EnterPumpTower();
    _game->Wait(0.7f);
    Local().KillPlayer(/*fromVictory=*/false);
    EXPECT_TRUE(WaitFor([&] { return !tower || !tower->Owner().ActiveSelf(); }, 2.f));
}

TEST_P(TowerJourney, APauseInsideATowerOnlyHoldsThePumping) {
    EnterPumpTower();
    _game->Wait(0.5f);
    Match().PauseGame(/*pauseJoystick=*/true);
    Time::SetScale(0.f);
    _game->Wait(3.f);
    EXPECT_TRUE(Local().IsPumping());
    Time::SetScale(1.f);
    Match().ResumeGame();
    ASSERT_TRUE(WaitFor([] { return !Local().IsPumping(); }, 3.f));
    EXPECT_NEAR(Local().PlayerZone()->MeshArea(), PaintedCircle, 0.15f * PaintedCircle);
    EXPECT_FLOAT_EQ(Local().SpeedModel()->LinearMultiplier(), 1.f);
}

TEST_P(TowerJourney, ADeathInsideATowerAndARevivalLeaveTheUserWhole) {
    const Handle<Spawnable> tower = EnterPumpTower();
    _game->Wait(0.5f);
    Local().Die({.CountKill = false, .Reason = DeathReason::time_out});
    EXPECT_FALSE(Local().IsPumping());
    _game->Wait(0.5f);
    Local().Respawn();
    _game->Wait(1.8f);
    EXPECT_FALSE(Local().IsPumping());
    EXPECT_TRUE(Local().SkinContainer()->ActiveSelf());
    EXPECT_LT(Magnitude(Local().SkinContainer()->LocalPosition()), 1.f);
    EXPECT_FLOAT_EQ(Local().SpeedModel()->LinearMultiplier(), 1.f);
    EXPECT_TRUE(!tower || !tower->Owner().ActiveSelf());
    const Vector2 before = Local().Position2D();
    _game->Wait(0.5f);
    EXPECT_GT(Distance(Local().Position2D(), before), 1.f);
}

TEST_P(TowerJourney, TheEndOfTheMatchInsideATowerLetsTheTowerGoBackToItsPool) {
    const Handle<Spawnable> tower = EnterPumpTower();
    _game->Wait(0.5f);
    Match().TerminateGameWithoutProgress();
    _game->Wait(0.1f);
    EXPECT_FALSE(Roster().MainPlayer() && Local().IsPumping());
    // The tower sees its user go and ends the use as it would for a death.
    EXPECT_TRUE(WaitFor([&] { return !tower || !tower->Owner().ActiveSelf(); }, 3.f));
    EXPECT_TRUE(ServiceController::Get<PumpTowerPool>()->GetActiveItems().empty());
}

INSTANTIATE_TEST_SUITE_P(Collisions, TowerJourney, testing::Bool(), CollisionPathJourney::NameOf);

class WaveTowerJourney : public TowerJourney {
protected:
    template <class T>
    Handle<Player> EnterBesideABot() {
        ConfigureVariant("wave-towers");
        Enter([] { return T::Build(Scenes::Active().Root()); });
        return SpawnBot(TowerSpot + Vector2{8.f, -3.f});
    }
};

TEST_P(WaveTowerJourney, AFreezeOutlastsItsTowerAndThenEnds) {
    const Handle<Player> bot = EnterBesideABot<FreezeTower>();
    ASSERT_TRUE(WaitFor([&] { return bot->GetDeathReason() == DeathReason::freeze_tower; }));
    Look("freeze");
    _game->Steer(180.f);
    _game->Wait(1.5f);
    EXPECT_FALSE(Local().IsPumping());
    EXPECT_FALSE(Scenes::FindFirst<FreezeTower>());
    EXPECT_LT(Magnitude(bot->CurrentVelocity()), 0.01f);
    EXPECT_TRUE(WaitFor([&] { return Magnitude(bot->CurrentVelocity()) > 1.f; }));
}

TEST_P(WaveTowerJourney, AFireWaveKills) {
    const Handle<Player> bot = EnterBesideABot<FireTower>();
    EXPECT_TRUE(WaitFor([&] { return !bot || bot->IsDead(); }, 1.5f));
    Look("fire");
    EXPECT_TRUE(WaitFor([] { return !Local().IsPumping(); }));
}

TEST_P(WaveTowerJourney, ColourWavesPaintTheirCircle) {
    EnterBesideABot<ColorPumpTower>();
    ASSERT_TRUE(WaitFor([] { return !Local().IsPumping(); }));
    EXPECT_GT(Local().PlayerZone()->MeshArea(), 0.9f * PaintedCircle);
}

TEST_P(WaveTowerJourney, ATrailTakenIntoATowerJoinsTheZoneAsDrawn) {
    // Out of the zone eastwards, round two corners and into a tower far from where the trail left: a loop closed from
    // the tower would take in the whole corner, whose middle no circle of the tower reaches.
    constexpr Vector2 Corner{6.f, -5.f};
    constexpr Vector2 Tower{-8.f, 10.f};
    const std::pair<const char*, std::function<Handle<Spawnable>()>> towers[] = {
        {"colour waves", [] { return ColorPumpTower::Build(Scenes::Active().Root()); }},
        {"pump", [] { return MakeRef<PumpTowerInstanceSource>()->GetInstance(); }},
    };
    for (const auto& [name, make] : towers) {
        SCOPED_TRACE(name);
        StartEmptyMatch({0.f, -20.f});
        make()->OnSpawn(ToVector3(Tower));
        const LoggedWarnings warnings;
        ASSERT_TRUE(DriveThrough({{12.f, -20.f}, {12.f, 10.f}, {2.f, 10.f}}));
        ASSERT_GT(Local().Points().size(), 2u);
        const Vector2 drawn = Local().Points()[Local().Points().size() / 2];
        _game->Steer(180.f);
        ASSERT_TRUE(WaitFor([] { return Local().IsPumping(); }));
        ASSERT_TRUE(WaitFor([] { return !Local().IsPumping(); }));
        Look(fmt::format("after the {} tower", name));
        EXPECT_TRUE(Local().PlayerZone()->IsPointInside(drawn));
        EXPECT_TRUE(Local().PlayerZone()->IsPointInside(Tower + Vector2{9.f, 0.f}));
        EXPECT_FALSE(Local().PlayerZone()->IsPointInside(Corner));
        EXPECT_THAT(warnings.Seen(), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Collisions, WaveTowerJourney, testing::Values(false), CollisionPathJourney::NameOf);

/// The shipped game's wave towers: none in the first country, then one at a time beside the pump towers, more kinds
/// as more countries are conquered.
class ShippedWaveTowerJourney : public MatchJourney {
protected:
    void PlayAfter(int countriesConquered) {
        Boot(3);
        _game->Wait(2.f);
        WorldDataModel::Instance().SetTotalCountriesConqueredCount(countriesConquered);
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
        Local().SetMovementEnabled(false, &Match());
    }

    static std::vector<Handle<Tower>> Towers() { return Scenes::FindAll<Tower>(); }
};

TEST_F(ShippedWaveTowerJourney, TheFirstCountryHasNone) {
    PlayAfter(0);
    _game->Wait(5.f);
    EXPECT_TRUE(Towers().empty());
}

TEST_F(ShippedWaveTowerJourney, OneStandsInTheArenaOnceACountryIsConquered) {
    PlayAfter(3);
    ASSERT_TRUE(_game->WaitUntil([] { return !Towers().empty(); }, 5.f));
    EXPECT_EQ(Towers().size(), 1u);
    EXPECT_EQ(ServiceController::Get<TowersController>()->GetTowersPrefabs().size(), 3u);

    // Off to the tower, and into it: its waves act, and the player comes out where it went in.
    ServiceController::Get<PlayerDebugger>()->SetDebugInvincibility(true, /*silent=*/true);
    Local().SetMovementEnabled(true, &Match());
    const Handle<Tower> tower = Towers().front();
    const Vector2 spot = tower->Owner().Position2D();
    bool isNear = false;
    const bool entered = _game->WaitUntil(
        [&] {
            const Vector2 way = spot - Local().Position2D();
            _game->Steer(std::atan2(way.y, way.x) * Math::Rad2Deg);
            if (!std::exchange(isNear, Magnitude(way) < 9.f) && isNear) {
                Look("near");
            }
            return Local().IsPumping();
        },
        40.f);
    _game->Steer(std::nullopt);
    ASSERT_TRUE(entered);
    _game->Wait(0.4f);
    Look("inside");
    EXPECT_TRUE(_game->WaitUntil([] { return !Local().IsPumping(); }, 10.f));
    // The used tower goes; the next may already stand elsewhere, but never two at once.
    EXPECT_TRUE(_game->WaitUntil([&] { return !tower; }, 5.f));
    EXPECT_LE(Towers().size(), 1u);
}

/// A pump tower's arrow and rings at the top of the view, under the match's counters and ranking, in the matches of
/// one game one after another: the interface comes back in each, and the tower's parts must stay under it.
class TowerUnderTheInterfaceJourney : public ShippedWaveTowerJourney {
protected:
    static constexpr int DrawnFrames = 60;

    void PlayTheFirstMatch() {
        Boot(5);
        _game->Wait(2.f);
        Match().Play();
    }

    /// Stands a tower with its arrow and rings under the kill counter and the ranking's first rows, and sees that
    /// nothing of it, nor of the rest of the world, is drawn after the interface's camera has begun.
    void MarkATowerUnderTheInterface(const std::string& moment, const std::string& picture) {
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); })) << moment;
        Local().SetMovementEnabled(false, &Match());
        _game->Wait(1.f);
        const Handle<Camera> main = Camera::Main();
        ASSERT_TRUE(main) << moment;
        const Vector3 ground = main->ViewportPointToRay({0.62f, 0.86f}).PointAtZ(0.f);
        const Handle<Spawnable> tower = MakeRef<PumpTowerInstanceSource>()->GetInstance();
        ASSERT_TRUE(tower) << moment;
        tower->OnSpawn(ground);
        const Handle<PumpTowerView> view = tower->Owner().GetInChildren<PumpTowerView>(Search::IncludeInactive);
        ASSERT_TRUE(view) << moment;
        view->ShowNavigation(Colors::White);
        view->SetArrowShown(true);
        // Every frame is checked for its order, drawn or not. A second of them is drawn as well, one after another as
        // a window draws them, so that what the device keeps from one drawn frame to the next is played too.
        const int faults = Rendering::OrderFaults();
        for (int frame = 0; frame < DrawnFrames; ++frame) {
            _game->Wait(1.f / DrawnFrames);
            _game->Draw();
        }
        Look("tower-under-the-interface-" + picture);
        EXPECT_EQ(Rendering::OrderFaults(), faults) << moment << ": something of the world is drawn over the interface";
        const InterfaceCover cover = InterfaceCover::Measure(*_game);
        EXPECT_GT(cover.covered + cover.seeThrough, cover.pixels / 100) << moment << ": the interface hardly shows";
        EXPECT_FALSE(cover.ShowsTheWorld()) << moment << ": " << cover.Describe();

        const auto ui = ServiceController::Get<UIController>();
        const Handle<GameScreenView> screen = ui->TryGetCurrentScreen<GameScreenView>();
        ASSERT_TRUE(screen) << moment;
        const Canvas* canvas = Canvas::Above(screen->Owner());
        ASSERT_TRUE(canvas) << moment;
        const Handle<Camera> interface = canvas->Root().GetCamera();
        ASSERT_TRUE(interface) << moment;
        EXPECT_TRUE(interface->DrawsInterface()) << moment;
        EXPECT_GT(interface->Depth(), main->Depth()) << moment << ": the interface is drawn after the world";
        // Whatever draws the interface is seen by its camera alone.
        for (const Handle<Renderer>& piece : canvas->Root().Owner().GetAllInChildren<Renderer>()) {
            EXPECT_TRUE(interface->SeesLayer(piece->Owner().Layer()) && !main->SeesLayer(piece->Owner().Layer()))
                << moment << ": " << piece->Owner().Name() << " on layer " << piece->Owner().Layer();
        }
        // Nor does that camera see anything of the world, whatever layer it was put on.
        for (const Handle<Renderer>& piece : Scenes::FindAll<Renderer>()) {
            if (!Canvas::Above(piece->Owner()) && piece->IsActiveAndEnabled()) {
                EXPECT_FALSE(interface->SeesLayer(piece->Owner().Layer()))
                    << moment << ": " << piece->Owner().Name() << " on layer " << piece->Owner().Layer();
            }
        }
        EXPECT_FALSE(tower->Owner().GetAllInChildren<Renderer>().empty()) << moment;
    }

    /// Lost, and on from the level end's "Next game"; or left from the pause, whose level end starts no next match,
    /// and home, and from there into the next.
    void OnToTheNextMatch(const std::string& moment, bool byHome) {
        if (!byHome) {
            Local().KillPlayer(/*fromVictory=*/false);
            ASSERT_TRUE(_game->WaitUntil([&] { return Shows("Controls/NextGame\""); }, 10.f)) << moment;
            _game->Wait(0.5f);
            _game->Tap("NextGame");
            return;
        }
        _game->Press(Key::Escape);
        ASSERT_TRUE(_game->WaitUntil([&] { return Shows("MatchPause/Content/Panel/Leave\""); }, 3.f)) << moment;
        _game->Tap("Leave");
        ASSERT_TRUE(_game->WaitUntil([&] { return Shows("/Continue\"") || Shows("/Claim\""); }, 10.f)) << moment;
        _game->Wait(0.5f);
        PlayTheNextFromHome(moment);
    }

    void PlayTheNextFromHome(const std::string& moment) {
        _game->Press(Key::Escape);
        _game->Press(Key::Escape);
        // What home has to show after a few matches (a chest of powers) is put away.
        for (int step = 0; step < 30 && !IsReachable("Play"); ++step) {
            if (IsReachable("InputBlocker")) {
                _game->Tap("InputBlocker");
            } else {
                _game->Press(Key::Escape);
            }
            _game->Wait(1.f);
        }
        ASSERT_TRUE(IsReachable("Play")) << moment << _game->Ui().Dump();
        _game->Tap("Play");
    }

    bool Shows(std::string_view text) const { return _game->Ui().Dump().find(text) != std::string::npos; }

    bool IsReachable(std::string_view name) const {
        const Json buttons = _game->Ui()["buttons"];
        return std::ranges::any_of(buttons.Items(), [&](const Json& button) {
            return button["path"].AsString().ends_with("/" + std::string(name));
        });
    }

    /// The machine's tier chosen again, as when the configuration that the game fetched arrives.
    static void ChooseTheTier(DeviceTier tier) {
        VandorStorage::SetInt(DeviceTierService::CurrentTierStorageKey, static_cast<int>(tier));
        ServiceController::Get<DeviceTierService>()->ApplyTierConfiguration();
    }
};

TEST_F(TowerUnderTheInterfaceJourney, APumpTowerAtTheTopOfTheViewStaysUnderTheInterfaceInEveryMatchOfAGame) {
    PlayTheFirstMatch();
    for (int round = 0; round < 6; ++round) {
        const std::string moment = std::to_string(round);
        MarkATowerUnderTheInterface(moment, moment);
        OnToTheNextMatch(moment, round % 2 == 1);
    }
}

/// The same while what the world is drawn into changes between the matches of a game and in their middle: the tier
/// dropped and raised again, so that the world's smaller picture is made and let go mid-game, and the window turned
/// wide, made large and small, and the interface mirrored for a language that reads from the right.
TEST_F(TowerUnderTheInterfaceJourney, StaysUnderTheInterfaceAsTheTierTheWindowAndTheLanguageChange) {
    const Vector2Int portrait{static_cast<int>(Screen::Size().x), static_cast<int>(Screen::Size().y)};
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"the tier dropped to Low", [] { ChooseTheTier(DeviceTier::Low); }},
        {"the tier raised to High", [] { ChooseTheTier(DeviceTier::High); }},
        {"Mid", [] { ChooseTheTier(DeviceTier::Mid); }},
        {"full screen on a wide display",
         [] {
             const Viewport shown = Viewport::Within(1920, 1080);
             Screen::SetSize(shown.width, shown.height);
         }},
        {"a canvas wider than the window ever gives", [] { Screen::SetSize(1280, 720); }},
        {"a large window, at Low",
         [] {
             ChooseTheTier(DeviceTier::Low);
             Screen::SetSize(1080, 1920);
         }},
        {"a small window", [] { Screen::SetSize(360, 640); }},
        {"Arabic, from the right",
         [] { ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget(); }},
        {"back to a phone's window, at High",
         [&] {
             ChooseTheTier(DeviceTier::High);
             Screen::SetSize(portrait.x, portrait.y);
         }},
    };
    PlayTheFirstMatch();
    for (std::size_t index = 0; index < std::size(changes); ++index) {
        const auto& [name, change] = changes[index];
        const std::string picture = "change-" + std::to_string(index);
        MarkATowerUnderTheInterface(std::string(name) + ", before", picture + "-before");
        // In the middle of the match, with the tower in view.
        change();
        _game->Wait(1.f);
        MarkATowerUnderTheInterface(name, picture);
        OnToTheNextMatch(name, index % 2 == 1);
    }
    EXPECT_EQ(Rendering::OrderFaults(), 0);
}

class TutorialJourney : public TowerJourney {
protected:
    /// A first launch whose match waits for the player's first press: answers where the player stands in it.
    Vector2 BootTheWaitingFirstMatch() {
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": true}})");
        Boot(1);
        EXPECT_TRUE(WaitFor([] { return Roster().MainPlayer() && Local().IsStarted(); }));
        return Roster().MainPlayer() ? Local().Position2D() : Vector2{};
    }

    /// The waiting is over: the player has moved on from `start` and the steering hint is gone.
    void ExpectUnderWayFrom(Vector2 start) {
        EXPECT_GT(Distance(Local().Position2D(), start), 1.f);
        EXPECT_EQ(_game->Ui().Dump().find("SteeringHint"), std::string::npos);
    }
};

TEST_P(TutorialJourney, TheFirstLaunchStartsInAMatchThatWaitsForAPress) {
    const Vector2 start = BootTheWaitingFirstMatch();
    ASSERT_FALSE(HasFailure());
    _game->Wait(3.f);
    EXPECT_LT(Distance(Local().Position2D(), start), 0.1f);
    EXPECT_NE(_game->Ui().Dump().find("SteeringHint"), std::string::npos);
    _game->Press(Key::W);
    _game->Wait(1.f);
    ExpectUnderWayFrom(start);
}

TEST_P(TutorialJourney, AStickHeldWhileTheMatchAppearsStartsItOnceItWaits) {
    // The pad's stick is held from the first frame, before the match waits for anything.
    Input::PostStick({0.f, 1.f});
    const Vector2 start = BootTheWaitingFirstMatch();
    ASSERT_FALSE(HasFailure());
    _game->Wait(1.5f);
    ExpectUnderWayFrom(start);
    _game->Steer(std::nullopt);
}

TEST_P(TutorialJourney, AnEarlyDeathIsUndoneForFreeAndCalmsTheBots) {
    ConfigureVariant("guided-tutorial");
    StartMatch();
    ASSERT_TRUE(ServiceController::Get<TutorialBotsManager>()->IsTutorialInUsa());
    EXPECT_LT(Distance(Local().Position2D(), {0.f, -20.f}), 6.f);

    Local().Die({.Reason = DeathReason::hit_trail});
    ASSERT_TRUE(WaitFor([] { return static_cast<bool>(Scenes::FindFirst<QuickRespawnPopupView>()); }));
    _game->Wait(0.3f);
    Look("quick-respawn");
    ASSERT_TRUE(WaitFor([] { return !Local().IsDead(); }, 1.f));
    EXPECT_TRUE(PassiveBotsOnReviveController::ActiveGraceProfile());
    EXPECT_TRUE(WaitFor([] { return !Scenes::FindFirst<QuickRespawnPopupView>() && Local().IsStarted(); }));
}

TEST_P(TutorialJourney, TheRespawnSequenceClosesOnlyItsOwnPopup) {
    ConfigureVariant("guided-tutorial");
    StartMatch();
    const auto ui = ServiceController::Get<UIController>();
    ui->OpenPopup<GenericConfirmationPopup>(
          {}, {{}, "Leave party?", "Your friends will play on.", "Leave", "Stay", {}, false})
        .Forget();
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(ui->TryGetOpenPopup<GenericConfirmationPopup>()); }));
    const auto quickRespawn = ServiceController::Get<QuickRespawnController>();
    quickRespawn->OnRespawnSequenceComplete();
    quickRespawn->Hide().Forget();
    _game->Wait(0.5f);
    EXPECT_TRUE(ui->TryGetOpenPopup<GenericConfirmationPopup>());
}

INSTANTIATE_TEST_SUITE_P(Collisions, TutorialJourney, testing::Values(false), CollisionPathJourney::NameOf);

} // namespace
} // namespace Corvel
