/*
 * Plays whole matches through the game's own input and checks the motion, tail, shock and vision
 * powers, then the break-time offer that boosts a player. A journey starts a match as a chosen
 * hero, finds that hero's power, charges it and double-taps to activate it, then compares the
 * speed model, camera, views or bots with what the power should do. Later fixtures build on the
 * first: one empties the arena so that a test can place its own bot, others set up the pacing of
 * breaks. Configuration goes in before the boot, and a journey calls Stop before it starts another
 * match.
 */
#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/input/Key.h"
#include "engine/render/Camera.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/HeroPowers.h"
#include "journeys/MatchJourney.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/collecttowin/CollectToWinStateModel.h"
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"
#include "powers/breaktime/PowersBreakTimePopupView.h"
#include "powers/core/IPowersCharger.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersController.h"
#include "powers/shock/ShockFieldPower.h"
#include "powers/shock/ShockWavePower.h"
#include "powers/shock/ShockWaveView.h"
#include "powers/spawnable/SpawnableFollower.h"
#include "powers/spawnable/SpawnablePowersManager.h"
#include "powers/speed/FasterInNeutralTerritoryPower.h"
#include "powers/speed/FasterInPaintedTerritoryPower.h"
#include "powers/speed/InstantDashPower.h"
#include "powers/speed/SprinterPower.h"
#include "powers/tail/RockTailPower.h"
#include "powers/tail/Tail.h"
#include "powers/tail/TailSegment.h"
#include "powers/vision/BetterVisionPower.h"
#include "powers/vision/MiniMapRadarPower.h"
#include "powers/vision/MiniMapRadarPowerView.h"
#include "sdk/ads/AdaptiveFsFrequencyConfig.h"
#include "sdk/ads/BreaktimeTimerController.h"
#include "sdk/ads/BreaktimeWithTimerConfig.h"
#include "sdk/ads/FSGracePeriodConfig.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIPopupView.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

// Base of the fixtures below. Its helpers read the running match through Local, Roster and Match,
// so they have meaning only after StartAsHero or an equivalent start.
class MotionPowersJourney : public MatchJourney {
protected:
    /// A match as the hero, past its tutorial screen.
    /// Without a character, as the skin that a new player wears.
    void StartAsHero(std::string_view characterId) {
        // The order matters: the character is selected and the tutorial flag set after the boot,
        // which brings up the services, and before Play, so that the match begins with both in
        // place.
        Boot(1);
        if (!characterId.empty()) {
            ServiceController::Get<CharactersManager>()->SelectCharacter(std::string(characterId));
        }
        CharacterPowersTutorialScreenView::SetSeenFlagTrue();
        Match().Play();
        // A fatal assertion in a helper leaves only the helper. The calling test runs on, which is
        // one reason why tests assert the power's handle right after starting.
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    }

    static Handle<CharacterController> Host() { return Local().GetCharacterController(); }

    template <class T>
    static Handle<T> HeroPower() {
        // Without a controller the result is an empty handle instead of a call through nothing.
        // Callers assert the handle before they use it.
        const Handle<CharacterController> host = Host();
        return host ? FindPower<T>(*host) : Handle<T>{};
    }

    /// Fills the charge and double-taps, as a player would, and steers on.
    void Fire(std::optional<float> steerAfter = std::nullopt) {
        // The stick is let go before the taps. The two taps are 0.2 seconds apart, and the last
        // wait ends as soon as the charge drops below its full value of 1. That wait's result is
        // ignored, so a test that depends on the activation has to check it itself.
        Host()->ChargePowersInstantly();
        _game->Steer(std::nullopt);
        _game->Wait(0.1f);
        _game->Tap(Vector2{270.f, 600.f});
        _game->Wait(0.2f);
        _game->Tap(Vector2{270.f, 600.f});
        _game->WaitUntil([] { return Host()->PowerController()->CurrentCharge() < 1.f; }, 1.f);
        // Without an angle the steering stays released, which suits the tests where the hero
        // should keep its heading.
        if (steerAfter) {
            _game->Steer(*steerAfter);
        }
    }

    // The overall factors with whatever multipliers are in effect, where 1 is the plain speed. A
    // single power's share is read with GetLinearMultiplier and its id instead.
    static float LinearMultiplier() { return Local().SpeedModel()->LinearMultiplier(); }
    static float AngularMultiplier() { return Local().SpeedModel()->AngularMultiplier(); }
    static bool IsActive() { return Host()->PowerController()->IsActive(); }
};

TEST_F(MotionPowersJourney, TheSprinterRunsFasterWhileItsPowerRunsAndSlowsDownAfter) {
    StartAsHero("paws_char");
    const Handle<SprinterPower> sprinter = HeroPower<SprinterPower>();
    ASSERT_TRUE(sprinter);
    const float factor = sprinter->Settings().Multiplier;
    _game->Steer(90.f);
    Fire(90.f);
    ASSERT_TRUE(IsActive());
    // Copied while the power runs, because the power's own id turns negative when it ends, and the
    // check that the speed model has dropped the multiplier still needs the old number.
    const int id = sprinter->MultiplierId();
    ASSERT_GE(id, 0);
    _game->Wait(0.5f);
    EXPECT_NEAR(Local().SpeedModel()->GetLinearMultiplier(id), factor, 0.01f);
    EXPECT_TRUE(sprinter->IsEffectShown());
    Look("sprinting");
    // Fires again while the first activation is still running. An unchanged id shows that the
    // running multiplier was kept and no second one was stacked on it.
    Fire(90.f);
    _game->Wait(0.3f);
    EXPECT_EQ(sprinter->MultiplierId(), id) << "a second activation compounds nothing";
    ASSERT_TRUE(_game->WaitUntil([] { return !IsActive(); }, 15.f));
    _game->Wait(0.3f);
    // Both sides are checked: the speed model no longer knows the old id, and the power no longer
    // holds one.
    EXPECT_FALSE(Local().SpeedModel()->HasMultiplier(id));
    EXPECT_LT(sprinter->MultiplierId(), 0);
    EXPECT_FALSE(sprinter->IsEffectShown());
    Stop();
}

TEST_F(MotionPowersJourney, TheDashThrowsThePlayerAheadAndLandsItInASafetyCircle) {
    StartAsHero("pengu_char");
    const Handle<InstantDashPower> dash = HeroPower<InstantDashPower>();
    ASSERT_TRUE(dash);
    // The three phases together last 0.15 seconds, so the dash is long over when the test looks at
    // the landing.
    EXPECT_NEAR(dash->AccelDuration() + dash->CoreDuration() + dash->DecelDuration(), 0.15f, 1e-4f);
    _game->Steer(0.f);
    _game->Wait(1.f);
    Host()->ChargePowersInstantly();
    _game->Wait(0.1f);
    // Read before Fire, so the distance measured also includes the 0.1 and 0.2 second waits around
    // its taps, besides the half second that follows.
    const Vector3 before = Local().Transform().Position();
    Fire(0.f);
    _game->Wait(0.5f);
    const Vector3 after = Local().Transform().Position();
    EXPECT_GT(Distance(before, after), 5.f) << "a dash covers far more than half a second of running";
    EXPECT_FALSE(dash->IsDashing());
    // The dash must leave nothing behind: the speed cap applies again and both multipliers are
    // back at 1. A leftover here would change the player's motion for the rest of the match.
    EXPECT_FALSE(Local().SpeedModel()->IgnoreSpeedCap);
    EXPECT_NEAR(LinearMultiplier(), 1.f, 0.01f);
    EXPECT_NEAR(AngularMultiplier(), 1.f, 0.01f);
    Look("landed");
    Stop();
}

TEST_F(MotionPowersJourney, PaintedGroundSpeedsItsHeroUpAndNeutralGroundTakesTheBoostAway) {
    StartAsHero("eko_char");
    const Handle<FasterInPaintedTerritoryPower> painted = HeroPower<FasterInPaintedTerritoryPower>();
    ASSERT_TRUE(painted);
    // The starting point serves as the way back. The test drives to it later and then asserts that
    // it lies in the player's own zone.
    const Vector3 home = Local().Transform().Position();
    _game->Steer(90.f);
    // Neutral ground is whatever is neither the player's own zone nor an enemy's. The power has to
    // be fired out here to show that being active and giving the boost are separate states.
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsInOwnZone() && !Local().IsInEnemyZone(); }, 5.f));
    Fire(90.f);
    ASSERT_TRUE(IsActive());
    // A negative id means that no multiplier is registered. The power is active at this point, yet
    // holds no boost.
    EXPECT_LT(painted->Boost().MultiplierId(), 0) << "activated on neutral ground, it waits for a zone";
    ASSERT_TRUE(DriveThrough({Vector2{home.x, home.y}}));
    ASSERT_TRUE(Local().IsInOwnZone());
    EXPECT_GE(painted->Boost().MultiplierId(), 0);
    EXPECT_TRUE(painted->Boost().IsEffectShown());
    Look("home-rush");
    _game->Steer(270.f);
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsInOwnZone() && !Local().IsInEnemyZone(); }, 5.f));
    // The boost is not expected to vanish in the very frame in which the border is crossed, so a
    // short wait comes before the check.
    _game->Wait(0.1f);
    EXPECT_LT(painted->Boost().MultiplierId(), 0) << "neutral ground takes it away a frame later";
    Stop();
}

TEST_F(MotionPowersJourney, NeutralGroundSpeedsItsHeroUpUntilItEntersAZone) {
    StartAsHero("cheery_char");
    const Handle<FasterInNeutralTerritoryPower> neutral = HeroPower<FasterInNeutralTerritoryPower>();
    ASSERT_TRUE(neutral);
    const Vector3 home = Local().Transform().Position();
    _game->Steer(90.f);
    // Firing waits for neutral ground because the boost is expected immediately after activation,
    // without another change of ground.
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsInOwnZone() && !Local().IsInEnemyZone(); }, 5.f));
    Fire(90.f);
    ASSERT_TRUE(IsActive());
    EXPECT_GE(neutral->Boost().MultiplierId(), 0);
    _game->Wait(0.5f);
    EXPECT_TRUE(neutral->Boost().IsEffectShown());
    Look("wild-rush");
    // The way home leads back into a zone, which is what should remove the boost. The check looks
    // at the multiplier and not at whether the power is still active.
    ASSERT_TRUE(DriveThrough({Vector2{home.x, home.y}}));
    EXPECT_LT(neutral->Boost().MultiplierId(), 0) << "any zone ends the boost";
    Stop();
}

TEST_F(MotionPowersJourney, TheShockFieldRingsItsOwnerWhileItRuns) {
    StartAsHero("bunbun_char");
    const Handle<ShockFieldPower> field = HeroPower<ShockFieldPower>();
    ASSERT_TRUE(field && field->Field());
    EXPECT_FALSE(field->IsFieldShown());
    _game->Steer(45.f);
    Fire(45.f);
    _game->Wait(0.3f);
    EXPECT_TRUE(field->IsFieldShown());
    EXPECT_GE(field->MultiplierId(), 0);
    // The two factors are inverse: running is 1.1 times as fast, while turning falls to 1 / 1.1,
    // about 0.909. A change to one without the other fails here.
    EXPECT_NEAR(LinearMultiplier(), 1.1f, 0.01f);
    EXPECT_NEAR(AngularMultiplier(), 1.f / 1.1f, 0.01f);
    Look("field");
    // Generous upper limit; the wait returns as soon as the power ends. The field and the
    // multiplier are then checked with no further delay, so both must go together with the power.
    ASSERT_TRUE(_game->WaitUntil([] { return !IsActive(); }, 15.f));
    EXPECT_FALSE(field->IsFieldShown());
    EXPECT_NEAR(LinearMultiplier(), 1.f, 0.01f);
    Stop();
}

TEST_F(MotionPowersJourney, RocksFollowTheirOwnerAlongItsPathAndGoWhenThePowerEnds) {
    StartAsHero("chimp_char");
    const Handle<RockTailPower> rocks = HeroPower<RockTailPower>();
    ASSERT_TRUE(rocks && rocks->GetTail());
    const Handle<Tail> tail = rocks->GetTail();
    // One segment exists per configured rock even before the first activation. The power switches
    // these on and off, as the ActiveSelf checks below show.
    ASSERT_EQ(static_cast<int>(tail->Segments().size()), rocks->Settings().RocksCount);
    _game->Steer(90.f);
    _game->Wait(0.5f);
    // Turning from 90 to 30 degrees bends the path, so the rocks are first checked on a curve,
    // where only a loose limit of 9 units applies.
    Fire(30.f);
    _game->Wait(1.5f);
    EXPECT_TRUE(tail->IsRunning());
    for (const Handle<TailSegment>& segment : tail->Segments()) {
        EXPECT_TRUE(segment->Owner().ActiveSelf());
        EXPECT_LT(Distance(segment->Position(), Local().Transform().Position()), 9.f);
    }
    Look("rocks");
    // Driven straight, the rocks line up one unit apart, the first one and a half units behind.
    _game->Steer(90.f);
    // Gives the rocks time to leave the bend behind. The spacing below holds only when the stretch
    // of path under the whole tail is straight.
    _game->Wait(1.5f);
    const Vector3 head = Local().Transform().Position();
    for (std::size_t index = 0; index < tail->Segments().size(); ++index) {
        const Vector3 rock = tail->Segments()[index]->Position();
        // Expected distances are 1.5 for index 0, 2.5 for index 1, 3.5 for index 2 and so on, each
        // within 0.35. On a bend the direct distance would come out shorter than the way along the
        // path.
        EXPECT_NEAR(Distance(Vector2{rock.x, rock.y}, Vector2{head.x, head.y}), 1.5f + static_cast<float>(index), 0.35f)
            << index;
        // At 90 degrees the player drives towards greater y, so a smaller y means behind the head.
        // Distance alone could not tell front from back.
        EXPECT_LT(rock.y, head.y);
    }
    ASSERT_TRUE(_game->WaitUntil([] { return !IsActive(); }, 15.f));
    // The segments are given a second after the power's end before they must be inactive, so they
    // need not disappear at the same moment.
    _game->Wait(1.f);
    EXPECT_FALSE(tail->IsRunning());
    for (const Handle<TailSegment>& segment : tail->Segments()) {
        EXPECT_FALSE(segment->Owner().ActiveSelf());
    }
    Stop();
}

TEST_F(MotionPowersJourney, TheShockWaveGrowsFromItsOwnerAndEnds) {
    StartAsHero("spike_char");
    const Handle<ShockWavePower> wave = HeroPower<ShockWavePower>();
    ASSERT_TRUE(wave && wave->View());
    _game->Steer(90.f);
    _game->Wait(0.5f);
    Fire(90.f);
    EXPECT_FALSE(IsActive()) << "an instant power ends within its activation";
    // Looks at the wave at about 60 percent of its duration, when it should have grown but not
    // finished. Its view outlives the power, which is already inactive by now.
    _game->Wait(wave->Settings().Duration * 0.6f);
    EXPECT_TRUE(wave->View()->IsRunning());
    EXPECT_GT(wave->View()->CurrentRadius(), 0.5f);
    Look("wave");
    // Three more durations, well past the end, so that small differences in timing cannot leave
    // the wave running.
    _game->Wait(wave->Settings().Duration * 3.f);
    EXPECT_FALSE(wave->View()->IsRunning());
    Stop();
}

TEST_F(MotionPowersJourney, BetterVisionDrawsTheCameraBackAndInAgain) {
    StartAsHero("flaps_char");
    const Handle<BetterVisionPower> vision = HeroPower<BetterVisionPower>();
    ASSERT_TRUE(vision);
    const Handle<Camera> camera = MainCameraVisibilityUtils::GetGameplayCamera();
    ASSERT_TRUE(camera);
    // Taken before the power fires, since it is the value that the camera must return to.
    const float normal = camera->OrthographicSize();
    _game->Steer(90.f);
    Fire(90.f);
    _game->Wait(0.6f);
    // The widened size is the base size of 20 times ZoomOut; a factor of 1.2, for instance, would
    // give 24. The 0.6 second waits before this check and the last one let the camera finish
    // moving.
    EXPECT_NEAR(camera->OrthographicSize(), 20.f * vision->Settings().ZoomOut, 0.05f);
    EXPECT_TRUE(vision->ScreenView());
    EXPECT_TRUE(vision->IsEffectShown());
    Look("eagle-eye");
    ASSERT_TRUE(_game->WaitUntil([] { return !IsActive(); }, 15.f));
    _game->Wait(0.6f);
    EXPECT_NEAR(camera->OrthographicSize(), normal, 0.05f);
    Stop();
}

// Runs its test twice, with the parameter false for the default collision path and true for the
// custom one. Screenshot names differ too, so that the runs do not share them.
class RadarJourney : public MotionPowersJourney, public testing::WithParamInterface<bool> {};

TEST_P(RadarJourney, TheRadarRidesOnTheLocalPlayerAndPointsAtATowerBeyondTheScreen) {
    if (GetParam()) {
        ConfigureVariant("custom-collision");
    }
    StartAsHero("oracle_char");
    const Handle<MiniMapRadarPower> radar = HeroPower<MiniMapRadarPower>();
    ASSERT_TRUE(radar && radar->View());
    // The view reaches further than the configured area by a fixed margin, so a change to either
    // number shows up here.
    EXPECT_NEAR(radar->View()->AreaRadius(), radar->Settings().Area + MiniMapRadarPowerView::ReachMargin, 1e-4f);
    EXPECT_FALSE(radar->View()->IsShowing());
    _game->Steer(90.f);
    Fire(90.f);
    _game->Wait(1.f);
    EXPECT_TRUE(radar->View()->IsShowing());
    EXPECT_EQ(radar->View()->PointerPoolSize(), 3u);
    Look(GetParam() ? "radar-custom" : "radar");
    // A tower beside the player, beyond the screen's side but in the radar's reach.
    const Vector3 at = Local().Transform().Position();
    // The tower is made directly from its instance source and not by the spawn manager, so the
    // test decides where and when it appears. The type is set before OnSpawn.
    const Handle<Spawnable> tower = MakeRef<PumpTowerInstanceSource>()->GetInstance();
    tower->type = "pumptower";
    tower->OnSpawn({at.x + 16.f, at.y, 0.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return !radar->View()->Followed().empty(); }, 2.f));
    _game->Wait(0.5f);
    Look(GetParam() ? "radar-marks-custom" : "radar-marks");
    ASSERT_TRUE(_game->WaitUntil([] { return !IsActive(); }, 15.f));
    // When the power ends, the radar must hide and also let go of what it followed. Otherwise a
    // later activation could begin with old targets.
    EXPECT_FALSE(radar->View()->IsShowing());
    EXPECT_TRUE(radar->View()->Followed().empty());
    Stop();
}

TEST_F(MotionPowersJourney, TheRadarPointsAtACollectibleInTheEventsColourWithItsIcon) {
    // Applied before the boot. The event may then appear from the start, and the tutorial bots are
    // off.
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false},
        "Corvel.CollectToWin.Model.CollectToWinConfig": {"FirstTimeAppearance": 0}})");
    // StartAsHero is not used, because it calls Play directly and this journey has to pass through
    // the home screen first.
    Boot(1);
    ServiceController::Get<CharactersManager>()->SelectCharacter("oracle_char");
    CharacterPowersTutorialScreenView::SetSeenFlagTrue();
    // Home starts the event; the match is played from there.
    _game->Wait(1.f);
    _game->Tap("Play");
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    const auto state = ServiceController::Get<CollectToWinController>()->CurrentStateModel();
    ASSERT_TRUE(state && state->themeModel && state->collectibleModel);
    const Handle<MiniMapRadarPower> radar = HeroPower<MiniMapRadarPower>();
    ASSERT_TRUE(radar && radar->View());
    // Searches the supported entries by their Kind member. The end check must come before the
    // entry is read, since a missing kind would leave nothing to dereference.
    const auto entry = std::ranges::find(radar->View()->SupportedSpawnables(), ItemsType::collect_to_win_collectable,
                                         &SupportedItems::Kind);
    ASSERT_NE(entry, radar->View()->SupportedSpawnables().end());
    EXPECT_EQ(entry->Tint, state->themeModel->PrimaryColor);

    const auto spawner = ServiceController::Get<SpawnManager>();
    std::vector<Handle<CollectToWinCollectibleView>> collectibles;
    ASSERT_TRUE(_game->WaitUntil([&] {
        // The list is rebuilt on every poll. Without clearing, a single collectible seen in two
        // polls would be counted twice and end the wait with only one object in the arena.
        collectibles.clear();
        for (const auto& item : spawner->SpawnedObjects()) {
            if (const auto collectible = item.As<CollectToWinCollectibleView>()) {
                collectibles.push_back(collectible);
            }
        }
        return collectibles.size() >= 2;
    }));
    _game->Steer(90.f);
    Fire(90.f);
    _game->Wait(1.f);
    ASSERT_TRUE(radar->View()->IsShowing());
    // Two at once beside the player, beyond the screen's side but in the radar's reach: the first to be found, whose
    // icon is still loading, is marked as well as the second.
    std::vector<Handle<Spawnable>> pickups;
    for (int i = 0; i < 2; ++i) {
        // Places them 16 units to the side, the first level with the player and the second 3 units
        // higher, so that two separate pointers are needed.
        collectibles[i]->Owner().SetPosition(Local().Owner().Position() + Vector3(16.f, 3.f * i, 0.f));
        pickups.push_back(collectibles[i]->Owner().Get<Spawnable>());
        ASSERT_TRUE(pickups.back());
    }
    // Waits until every pickup has a pointer, so the loop below can use PointerOf without meeting
    // an empty handle.
    ASSERT_TRUE(_game->WaitUntil(
        [&] { return std::ranges::all_of(pickups, [&](const auto& p) { return bool(radar->View()->PointerOf(p)); }); },
        2.f));
    for (const Handle<Spawnable>& pickup : pickups) {
        const Handle<SpawnableFollower> pointer = radar->View()->PointerOf(pickup);
        ASSERT_TRUE(pointer->IconSprite());
        // The pointer has to show an icon other than the gift art; having just some sprite is not
        // enough.
        EXPECT_NE(pointer->IconSprite(), Art::Get("gift"));
    }
    _game->Wait(0.5f);
    Look("radar-collectible");
    Stop();
}

// The name generator labels the two runs Engine and Custom in the test output in place of bare
// indices. Such names must be unique within a suite.
INSTANTIATE_TEST_SUITE_P(CollisionPaths, RadarJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Custom" : "Engine"; });

TEST_F(MotionPowersJourney, TheSpawnableManagerFollowsAHeroUntilTheBonusGameAndIgnoresOtherSkins) {
    StartAsHero("oracle_char");
    const auto manager = ServiceController::Get<SpawnablePowersManager>();
    EXPECT_TRUE(manager->HasGameStarted());
    EXPECT_TRUE(manager->IsEnabled());
    _game->Steer(90.f);
    _game->Wait(1.2f);
    const Vector3 at = Local().Transform().Position();
    // The manager's position may trail the real one, hence a tolerance of 4 units and not
    // equality.
    EXPECT_LT(Distance(manager->PlayerPosition(), Vector2{at.x, at.y}), 4.f);
    EXPECT_FALSE(manager->IsPowerActive());
    // The start of the bonus game is announced by event alone. The manager must react to it by
    // leaving both its started and its enabled state.
    EventBus::FireOnBonusGameGameplayStartEnd(true);
    EXPECT_FALSE(manager->HasGameStarted());
    EXPECT_FALSE(manager->IsEnabled());
    Stop();

    // A second match with no hero selected. The services are fetched again here, and the handle
    // from the stopped match is not reused.
    StartAsHero({});
    EXPECT_TRUE(ServiceController::Get<SpawnablePowersManager>()->HasGameStarted());
    EXPECT_FALSE(ServiceController::Get<SpawnablePowersManager>()->IsEnabled())
        << "a skin without powers spawns nothing";
    Stop();
}

class PowersOnBotsJourney : public MotionPowersJourney {
protected:
    /// The hero, with the other players sent away, so that a journey brings its own.
    void StartEmptyAsHero(std::string_view characterId) {
        // Spawning is switched off before the bots are killed, so that the emptied places are not
        // filled again. The kills are not counted, which keeps them out of the player's score.
        StartAsHero(characterId);
        Match().SetReadyToSpawnBots(false);
        Roster().ResetPlayersSpawning();
        Roster().KillBots(/*countAsKill=*/false);
        _game->Wait(0.5f);
        ASSERT_TRUE(Host() && Host()->PowerController());
    }

    static Vector2 Ahead(float distance, float aside = 0.f) {
        const Vector3 at = Local().Transform().Position();
        // Uses the player's up vector as its heading; aside goes to the right of it. From (0, 0)
        // facing (0, 1), Ahead(4, 2) gives x = 0 + 0 * 4 + 1 * 2 = 2 and y = 0 + 1 * 4 - 0 * 2 =
        // 4.
        const Vector3 up = Local().Transform().Up();
        return {at.x + up.x * distance + up.y * aside, at.y + up.y * distance - up.x * aside};
    }
};

TEST_F(PowersOnBotsJourney, TheWaveKillsABotInItsReachAndCutsTheDiscOutOfItsZone) {
    StartEmptyAsHero("spike_char");
    const Handle<ShockWavePower> wave = HeroPower<ShockWavePower>();
    ASSERT_TRUE(wave);
    const Handle<Player> bot = SpawnBot(Ahead(4.f, 2.f));
    _game->Wait(0.2f);
    // Both shares are taken before the wave, since the checks at the end compare against them. The
    // bot's share may not grow, and the small tolerance absorbs rounding.
    const float botPercent = bot->ZonePercent();
    const float ownPercent = Local().ZonePercent();
    Fire();
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 2.f));
    // The ring meets the head or, first, the trail of the bot, which the wave then reports as a trail kill.
    EXPECT_TRUE(bot->GetDeathReason() == DeathReason::shock_wave_power ||
                bot->GetDeathReason() == DeathReason::hit_trail);
    _game->Wait(wave->Settings().Duration * 3.f);
    Look("after-wave");
    EXPECT_GE(Local().ZonePercent(), ownPercent) << "the owner's zone is never cut by its own wave";
    EXPECT_LT(bot->ZonePercent(), botPercent + 1e-4f);
    Stop();
}

TEST_F(PowersOnBotsJourney, ADashThroughABotsTrailKillsTheBot) {
    StartEmptyAsHero("pengu_char");
    ASSERT_TRUE(HeroPower<InstantDashPower>());
    // The hero faces across the way to the arena's middle, and a bot drives inward across its path, 4 units ahead.
    Local().SetMovementEnabled(false, &Match());
    const Vector2 hero = Local().Position2D();
    const Vector2 across = Normalized(Perpendicular(hero));
    Local().FaceDestinationForAutoRun({hero.x + across.x, hero.y + across.y, 0.f});
    const Vector2 crossing = hero + across * 4.f;
    // Spawns the bot 8 units further out on the line from the middle through the crossing. With
    // the hero 3 units from the middle, the crossing lies at 5 (3, 4, 5 triangle) and the bot at
    // 13, so driving inward takes it over the crossing.
    const Handle<Player> bot = SpawnBot(crossing + Normalized(crossing) * 8.f);
    Local().SetMovementEnabled(false, &Match());
    // The distance starts at 8, falls towards 0 and grows again beyond the crossing. A limit of 9
    // is therefore not met at the spawn point, but only once the bot has passed and its trail lies
    // across the hero's path.
    ASSERT_TRUE(_game->WaitUntil([&] { return Distance(bot->Position2D(), crossing) > 9.f; }, 5.f));
    Local().SetMovementEnabled(true, &Match());
    Fire();
    // The short limit ties the death to the dash itself and not to the hero running through the
    // trail later.
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 0.6f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::hit_trail);
    EXPECT_FALSE(Local().IsDead());
    Stop();
}

class ShockFieldJourney : public PowersOnBotsJourney, public testing::WithParamInterface<bool> {};

TEST_P(ShockFieldJourney, TheFieldKillsTheBotThatItsOwnerRunsInto) {
    if (GetParam()) {
        ConfigureVariant("custom-collision");
    }
    StartEmptyAsHero("bunbun_char");
    const Handle<ShockFieldPower> field = HeroPower<ShockFieldPower>();
    ASSERT_TRUE(field);
    const Handle<Player> bot = SpawnBot(Ahead(9.f));
    Fire(90.f);
    // Without a visible field the following wait would say nothing about the power, so the test
    // stops here if the activation failed.
    ASSERT_TRUE(field->IsFieldShown());
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 4.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::shock_field_power);
    EXPECT_FALSE(Local().IsDead());
    Look(GetParam() ? "zapped-custom" : "zapped");
    Stop();
}

INSTANTIATE_TEST_SUITE_P(CollisionPaths, ShockFieldJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Custom" : "Engine"; });

class BreakTimeOfferJourney : public MotionPowersJourney {
protected:
    // Sets a fixed pacing and a break after 4 seconds, without a grace period, so the tests can
    // wait for the offer within 10 seconds. All of it is configured before the match starts.
    void StartWithBreaks(std::string_view characterId) {
        ConfigureVariant("fixed-ad-pacing");
        ConfigureVariant("breaktime-offer");
        Configure(R"({"FSGracePeriodConfig": {"IsEnabled": false},
            "Corvel.BreaktimeWithTimer.BreaktimeWithTimerConfig": {"BreaktimeDuration": 4, "ClockShownDuration": 1}})");
        StartAsHero(characterId);
        _game->Steer(60.f);
    }

    static Handle<PowersBreakTimePopupView> Offer() {
        // Empty whenever the current popup is of another type, so the tests can use it both to
        // wait for the offer and to see it close.
        return ServiceController::Get<UIController>()->CurrentPopup().As<PowersBreakTimePopupView>();
    }
};

TEST_F(BreakTimeOfferJourney, AHeroWhoWatchesTheVideoChargesAtOnceAndTwiceAsFastAfter) {
    StartWithBreaks("paws_char");
    ASSERT_TRUE(_game->WaitUntil([] { return Offer() && Match().IsPaused(); }, 10.f));
    EXPECT_EQ(Offer()->CurrentPopupType(), PopupType::ChargeFaster);
    _game->Wait(2.5f);
    Look("charge-offer");
    // The charger's rate is compared with this earlier value and not with a fixed number, so the
    // test holds whatever the hero's normal rate is.
    const float before = Host()->PowersCharger()->Multiplier();
    _game->Tap("Charge/Use");
    ASSERT_TRUE(_game->WaitUntil([] { return !Offer(); }, 40.f));
    EXPECT_FALSE(Match().IsPaused());
    EXPECT_NEAR(Host()->PowersCharger()->Multiplier(), before * 2.f, 1e-4f);
    // The reward fills the charge at once. Either state proves it, because the power may already
    // have been set off by the time the match resumes.
    EXPECT_TRUE(Host()->PowerController()->IsCharged() || IsActive());
    Stop();
}

TEST_F(BreakTimeOfferJourney, DecliningTheOfferShowsTheBreaksInterstitialAndResumesTheMatch) {
    // The popup has no cross, so Escape declines it as its link does.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "tap");
        StartWithBreaks("paws_char");
        ASSERT_TRUE(_game->WaitUntil([] { return Offer() && Match().IsPaused(); }, 10.f));
        _game->Wait(3.f);
        const float before = Host()->PowersCharger()->Multiplier();
        if (escape) {
            _game->Press(Key::Escape);
        } else {
            _game->Tap("Decline");
        }
        ASSERT_TRUE(_game->WaitUntil([] { return !Offer(); }, 3.f));
        // The popup closes quickly, but the match stays paused while the interstitial is up, so
        // the two waits have different limits.
        ASSERT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 20.f));
        // Exact equality is intended: declining must not touch the multiplier at all.
        EXPECT_EQ(Host()->PowersCharger()->Multiplier(), before);
        Stop();
    }
}

TEST_F(BreakTimeOfferJourney, TheWayOutIsListedOnlyOnceItTakesATap) {
    StartWithBreaks("paws_char");
    ASSERT_TRUE(_game->WaitUntil([] { return Offer() && Match().IsPaused(); }, 10.f));
    // The button counts as listed once the canvas query finds it. The tap follows immediately, so
    // a button that is listed but does not yet respond would fail the test.
    const auto listed = [] { return CanvasQuery::FindButton("Decline").has_value(); };
    ASSERT_TRUE(_game->WaitUntil(listed, 5.f));
    _game->Tap("Decline");
    EXPECT_TRUE(_game->WaitUntil([] { return !Offer(); }, 1.f));
    Stop();
}

TEST_F(BreakTimeOfferJourney, APlayerWithoutPowersIsOfferedToGrowAndGrowsOnce) {
    // An empty id selects no character, and the player without powers is then offered size instead
    // of charge.
    StartWithBreaks({});
    ASSERT_TRUE(_game->WaitUntil([] { return Offer() && Match().IsPaused(); }, 10.f));
    EXPECT_EQ(Offer()->CurrentPopupType(), PopupType::SuperSize);
    _game->Wait(2.5f);
    Look("size-offer");
    const float scale = Local().CurrentScale();
    _game->Tap("Size/Size");
    ASSERT_TRUE(_game->WaitUntil([] { return !Offer(); }, 40.f));
    _game->Wait(1.5f);
    EXPECT_GT(Local().CurrentScale(), scale);
    Stop();
}

/// The break as shipped, for a player who has played a number of games: a long life in a match without bots. The
/// match that starts counts as one more.
class ShippedBreakJourney : public MotionPowersJourney {
protected:
    void StartAfterGames(int gamesPlayed) {
        Boot(1);
        // Needed because one test starts two matches with the same fixture; ticks from the first
        // would otherwise mix with those of the second.
        _ticks.clear();
        for (int game = 0; game < gamesPlayed; ++game) {
            AnalyticsHelper::IncreaseGameCount();
        }
        ServiceController::Get<CharactersManager>()->SelectCharacter("paws_char");
        CharacterPowersTutorialScreenView::SetSeenFlagTrue();
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
        Match().SetReadyToSpawnBots(false);
        Roster().ResetPlayersSpawning();
        Roster().KillBots(/*countAsKill=*/false);
        // The player has to survive a long wander without guidance. A death would end the life
        // whose length is being measured.
        ServiceController::Get<PlayerDebugger>()->SetDebugInvincibility(true, /*silent=*/true);
        // The handler writes to this fixture, so TearDown clears the subscription before the
        // fixture and its list are gone.
        ServiceController::Get<BreaktimeTimerController>()->ClockBreakTimeTick.Subscribe(
            [this](int secondsLeft) { _ticks.push_back(secondsLeft); });
    }

    /// Wanders for up to that long, and answers how long it took until the offer paused the match.
    float PlayUntilTheOffer(float seconds) {
        constexpr float Step = 0.5f;
        for (float played = 0.f; played < seconds; played += Step) {
            // The angle advances by 0.5 * 37 = 18.5 degrees per step, so the player goes round in
            // about ten seconds instead of heading straight for the edge.
            _game->Steer(played * 37.f);
            _game->Wait(Step);
            if (Offer() && Match().IsPaused()) {
                // Accurate to one step: an offer that appears during the first half second is
                // reported as 0.5. If it appears in the last step, the answer can equal the one
                // for no offer, so callers that expect none also check the pause.
                return played + Step;
            }
        }
        return seconds;
    }

    void TearDown() override {
        if (const auto timer = ServiceController::TryGet<BreaktimeTimerController>()) {
            timer->ClockBreakTimeTick.Clear();
        }
    }

    static Handle<PowersBreakTimePopupView> Offer() {
        return ServiceController::Get<UIController>()->CurrentPopup().As<PowersBreakTimePopupView>();
    }

    std::vector<int> _ticks;
};

TEST_F(ShippedBreakJourney, ANewPlayersMatchesHaveNoBreakAndLaterOnesOfferItAtItsInterval) {
    Boot(1);
    // The first boot serves to read the shipped numbers, so the expectations follow the
    // configuration and not a copy of it.
    const int graceGames = FeatureManager::Configuration().FSGracePeriodConfig.Config().FSDisabledUntilMatch;
    const float breaktime = FeatureManager::Configuration().BreaktimeWithTimer.Config().BreaktimeDuration;
    const auto interval =
        static_cast<float>(FeatureManager::Configuration().AdaptiveFsFrequency.Config().FSDuringGameInterval);
    // If the feature were off, the first half below would pass without proving anything about the
    // grace period.
    ASSERT_TRUE(BreaktimeTimerController::IsEnabled());
    Stop();

    // The last match of the grace: a life twice as long as a break's countdown goes on without one.
    StartAfterGames(graceGames - 2);
    // Exact float comparison works because the function hands back the same value it was given
    // when no offer comes.
    EXPECT_EQ(PlayUntilTheOffer(2.f * std::max(breaktime, interval)), 2.f * std::max(breaktime, interval));
    EXPECT_FALSE(Match().IsPaused());
    EXPECT_EQ(_ticks, std::vector<int>{});
    Stop();

    // In the next the clock counts the last seconds down, and the offer comes.
    StartAfterGames(graceGames - 1);
    const float waited = PlayUntilTheOffer(interval + 10.f);
    // One second of tolerance leaves room for the half-second steps in which the offer is looked
    // for.
    EXPECT_NEAR(waited, interval, 1.f);
    // The whole sequence is compared, so an extra, missing or repeated tick fails, as does a
    // countdown that begins earlier than 5.
    EXPECT_EQ(_ticks, (std::vector{5, 4, 3, 2, 1, 0}));
    _game->Wait(2.5f);
    Look("shipped-offer");
    _game->Tap("Decline");
    ASSERT_TRUE(_game->WaitUntil([] { return !Offer(); }, 3.f));
    EXPECT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 20.f));
    EXPECT_FALSE(Local().IsDead());
    Stop();
}

} // namespace

} // namespace Corvel
