/*
 * Plays short simulated matches in which the local player gets a single power, uses it, and is
 * judged by what happens to a rival bot, to the owner, to territory or to currency. The helpers
 * depend on order: a match is started, the powers configuration is loaded, one rank and one view
 * are registered over it, and only then is the player's character set up with the power. Arm does
 * this for most tests, and Fire then charges and activates. The tests share the running match and
 * the static configuration, so they time their checks by game seconds and place bots by distance
 * from the middle, where the local player starts.
 */
#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/health/CharactersHealthBarManager.h"
#include "characters/model/CharactersDataModel.h"
#include "characters/model/DummyCharacterModel.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/HeroPowers.h"
#include "journeys/MatchJourney.h"
#include "powers/bombs/BombPowers.h"
#include "powers/bombs/BombProjectiles.h"
#include "powers/coins/CoinDropPower.h"
#include "powers/core/PowerSettings.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/core/PowersController.h"
#include "powers/electric/DisruptorPower.h"
#include "powers/electric/ElectricFieldPower.h"
#include "powers/electric/ElectricTerrainPower.h"
#include "powers/electric/TeslaTowerPower.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/fire/FireMeteoriteRainPower.h"
#include "powers/fire/FireTailPower.h"
#include "powers/fire/FireWavePower.h"
#include "powers/fire/FirecrackersPower.h"
#include "powers/fire/FlameThrowerPower.h"
#include "powers/fire/FlameThrowerView.h"
#include "powers/fire/InfernoPower.h"
#include "powers/fire/LavaSplatterPower.h"
#include "powers/freezing/FreezingFieldPower.h"
#include "powers/paint/expanding/ExpandingPaintPower.h"
#include "powers/paint/hose/PaintHosePower.h"
#include "powers/paint/throw/PaintThrowPower.h"
#include "powers/shock/ShockWaveView.h"
#include "powers/speed/ExplorerPower.h"
#include "powers/tail/Tail.h"
#include "powers/treasure/HiddenTreasurePower.h"
#include "powers/vision/TowerRadarPower.h"

namespace Corvel {
namespace {

/// The powers that no shipped character carries, given to the local player with ranks of the journey's own.
class UncarriedPowersJourney : public MatchJourney {
protected:
    /// One rank, and a view, registered for `type` until the configuration is next rebuilt.
    template <class TSettings, class TViewConfig>
    static void Register(PowerType type, TSettings settings, TViewConfig view) {
        // A single rank goes into the list, so whatever character level the player has, there are
        // no other registered settings to pick from. The settings and the view are stored under
        // the same `type`, as the power takes its numbers from both.
        auto ranks = std::make_shared<PowerSettingsConfig<TSettings>>();
        ranks->Ranks.push_back(std::make_shared<TSettings>(std::move(settings)));
        PowersConfiguration::AddPowerSettingsConfig(type, ranks);
        PowersConfiguration::AddPowerViewConfig(type, std::make_shared<TViewConfig>(std::move(view)));
    }

    /// The local player with an eraser bomb of radius 4, thrown 10 ahead, that goes off half a second after landing.
    CharacterController& ArmEraserBomb() {
        // Thrown from the start, the bomb comes down near (0, 10), since ahead is up the y axis
        // here. With radius 4 its disc spans y from 6 to 14 on that axis, and the tests pick their
        // points to suit.
        PaintEraserBombPowerViewConfig view;
        view.ThrowDistance = 10.f;
        view.ExplosionDelay = 0.5f;
        view.EraseDelay = 0.3f;
        return Arm(PowerType::PaintEraserBomb, Made<PaintEraserBombPowerSetting>([](PaintEraserBombPowerSetting& made) {
                       made.ExplosionRadius = 4.f;
                   }),
                   view);
    }

    // Builds a value from its defaults and lets `set` change just the fields a test cares about.
    // Callers have to name T, because it cannot be deduced from a lambda passed as a
    // `std::function`.
    template <class T>
    static T Made(const std::function<void(T&)>& set) {
        T made;
        set(made);
        return made;
    }

    /// Loads the configuration, so that what is registered next stays; the powers come with `Give`.
    static void LoadPowers() {
        // Returns nothing because ASSERT_TRUE needs a void function. Helpers that hand back a
        // value, such as Give and BotAt, use the EXPECT form instead and carry on after a failure.
        CharactersDataModel::MarkPowersDiscovered();
        ASSERT_TRUE(ServiceController::Get<CharactersManager>()->EnsurePowersConfigurationLoaded());
    }

    /// The local player as cubby, with `type` in place of its own power.
    CharacterController& Give(PowerType type) {
        // The character is picked first, then its powers are set up with the debug list standing
        // in for its own. The list has four slots, and the three set to None must add no power,
        // which the size check confirms.
        auto characters = ServiceController::Get<CharactersManager>();
        characters->SelectCharacter("cubby_char");
        CharactersManager::DebugPowers() = {type, PowerType::None, PowerType::None, PowerType::None};
        Local().SetupCharacterPowers(Ref<ICharacterModel>(characters->GetCharacterById("cubby_char")));
        // The debug list is static, so it is cleared as soon as the player is set up. Left filled,
        // it would still be there for the bots and characters that are set up later.
        CharactersManager::DebugPowers() = {};
        // Fetched after the setup, so that the reference is to the controller the new power
        // belongs to.
        CharacterController& host = *Local().GetCharacterController();
        EXPECT_EQ(host.PowerController()->ActivePowers().size(), 1u);
        return host;
    }

    /// An empty match whose local player, held still unless `held` is false, carries `type` alone, with one rank and
    /// the view given.
    template <class TSettings, class TViewConfig>
    CharacterController& Arm(PowerType type, TSettings settings, TViewConfig view, bool held = true) {
        // The match comes first, because Hold and Give both work on its local player. Registering
        // has to follow LoadPowers, and Give comes last, when the rank and view it builds the
        // power from are in place.
        StartEmptyMatch({0.f, 0.f});
        // A held owner stays at the origin, so distances from the middle are also distances from
        // the owner. Tests of powers that need movement, such as a tail, pass false and drive the
        // player themselves.
        if (held) {
            Hold();
        }
        LoadPowers();
        Register(type, std::move(settings), std::move(view));
        return Give(type);
    }

    // Charges before activating, with a frame between so that the full charge is seen. One more
    // frame passes before returning, so by then the activation has had its first update and the
    // waits in the tests count from about that moment.
    void Fire(CharacterController& host) {
        host.ChargePowersInstantly();
        _game->Wait(Driver::FrameSeconds);
        host.PowerController()->Activate(true);
        _game->Wait(Driver::FrameSeconds);
    }

    /// A bot that stops as soon as it reaches `stopWithin` of the middle, on its way from `from`.
    Handle<Player> BotAt(Vector2 from, float stopWithin) {
        // The middle is the origin, so the length of the position is the distance to a held owner.
        // A bot sent from (14, 0) with `stopWithin` 4 halts at the first look that finds it nearer
        // than 4, well inside a field of radius 6. If it never gets there the test is marked
        // failed, yet the bot is still stopped and returned.
        const Handle<Player> bot = SpawnBot(from);
        EXPECT_TRUE(_game->WaitUntil([&] { return glm::length(bot->Position2D()) < stopWithin; }));
        bot->SetMovementEnabled(false, bot.Get());
        return bot;
    }

    // A player without a zone owns nothing, so this is false both for a point outside the zone and
    // for a zone that is gone. A test that expects false should also check a point that must
    // remain.
    static bool Owns(const Player& player, Vector2 point) {
        return player.OwnZone() && PolygonContains(player.OwnZone()->ZonePoints(), point);
    }

    // Under a key of their own, which the bots' spawning leaves alone.
    void Hold() { Local().SetMovementEnabled(false, &Arena()); }
};

TEST_F(UncarriedPowersJourney, AFreezingFieldSlowsARivalInsideItAndLetsItGoWhenItLeaves) {
    // The radius of 6 leaves room round the bot, which stops less than 4 from the owner, so it is
    // not standing on the field's edge.
    CharacterController& host =
        Arm(PowerType::FrozenWave,
            Made<FreezingFieldPowerSettings>([](FreezingFieldPowerSettings& made) { made.FieldRadius = 6.f; }),
            FreezingFieldPowerViewConfig{});
    // The power is looked up by class and not by type, because the type it reports differs from
    // the one it was registered under.
    const Handle<FreezingFieldPower> field = FindPower<FreezingFieldPower>(host);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Type(), PowerType::FreezingField) << "built for the frozen wave, it is the freezing field";
    Fire(host);
    const Handle<Player> bot = BotAt({14.f, 0.f}, 4.f);
    // The speed is read only after a pause, so that the field has time to open and the slowing to
    // settle at half speed.
    _game->Wait(1.2f);
    EXPECT_TRUE(field->IsSlowing(*bot));
    EXPECT_NEAR(bot->SpeedModel()->LinearMultiplier(), 0.5f, 0.02f);
    EXPECT_NEAR(Local().SpeedModel()->LinearMultiplier(), 1.f, 1e-3f) << "its owner keeps its speed";
    Look("frozen");
    // The bot cannot walk out, as its own movement is switched off. Switching the power off is
    // what takes the field away from it, and since the field may take time to close, the release
    // is waited for and not expected at once.
    host.PowerController()->Activate(false);
    ASSERT_TRUE(_game->WaitUntil([&] { return !field->IsSlowing(*bot); }, 2.f));
    EXPECT_NEAR(bot->SpeedModel()->LinearMultiplier(), 1.f, 1e-3f);
}

TEST_F(UncarriedPowersJourney, AFreezingFieldGoesWithItsPowerAndFreesTheRivalInsideIt) {
    CharacterController& host =
        Arm(PowerType::FreezingField,
            Made<FreezingFieldPowerSettings>([](FreezingFieldPowerSettings& made) { made.FieldRadius = 6.f; }),
            FreezingFieldPowerViewConfig{});
    const Handle<FreezingFieldPower> power = FindPower<FreezingFieldPower>(host);
    ASSERT_TRUE(power && power->Field());
    // The field gets a handle of its own, because after the power is disposed of it can no longer
    // be reached through `power`. A handle turns false when its object is gone, which is what the
    // check below relies on.
    const Handle<PowerFieldView> field = power->Field();
    Fire(host);
    const Handle<Player> bot = BotAt({14.f, 0.f}, 4.f);
    _game->Wait(1.2f);
    // Without this the last check would prove nothing: a bot that was never slowed also ends at
    // full speed.
    ASSERT_TRUE(power->IsSlowing(*bot));
    // As when its owner's powers go with his life: the field closes over the rival after them.
    host.PowerController()->Dispose();
    // Two seconds give the field time to close. The multiplier has to be back at 1 by then, since
    // with the power gone nothing else would lift the slowing from the bot.
    _game->Wait(2.f);
    EXPECT_FALSE(field) << "the field stays in the pool, bound to a power that is gone";
    EXPECT_NEAR(bot->SpeedModel()->LinearMultiplier(), 1.f, 1e-3f);
}

TEST_F(UncarriedPowersJourney, AnElectricFieldDrainsARivalInsideItToDeath) {
    CharacterController& host =
        Arm(PowerType::StaticElectricField, Made<ElectricFieldPowerSettings>([](ElectricFieldPowerSettings& made) {
                made.DamagePerSecond = 60.f;
                made.FieldRadius = 6.f;
            }),
            ElectricFieldPowerViewConfig{});
    const Handle<ElectricFieldPower> field = FindPower<ElectricFieldPower>(host);
    ASSERT_TRUE(field);
    // Three names meet in this test: the power is registered as StaticElectricField, reports
    // itself as ElectricField, and is recorded as static_electric_field_power when it kills.
    EXPECT_EQ(field->Type(), PowerType::ElectricField);
    Fire(host);
    const Handle<Player> bot = BotAt({14.f, 0.f}, 4.f);
    // At 60 a second, 0.6 seconds is about 36 points of damage: enough to show clearly in the
    // health, yet leaving the bot alive for the checks that follow.
    _game->Wait(0.6f);
    const auto bars = ServiceController::Get<CharactersHealthBarManager>();
    // A plain pointer, so it is read while the bot lives and not touched again after the wait for
    // its death.
    const CharacterHealthController* health = bars->FindController(*bot);
    ASSERT_TRUE(health);
    EXPECT_LT(health->Health(), 0.9f);
    // Finding no health controller for the owner is the proof here: one would be there, as it is
    // for the bot, had the field hurt it.
    EXPECT_FALSE(bars->FindController(Local())) << "its owner is not hurt by its own field";
    Look("draining");
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 3.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::static_electric_field_power);
}

TEST_F(UncarriedPowersJourney, ATeslaTowerHoldsARivalThatStaysAndKillsItButSparesItsOwner) {
    TeslaTowerPowerViewConfig view;
    // Long enough for the checks on a held, living bot to fit in before it dies. The bot is
    // already within the tower's 6 units on its way to 4, so part of the 1.5 seconds has gone when
    // BotAt returns.
    view.KillDuration = 1.5f;
    CharacterController& host =
        Arm(PowerType::TeslaTower,
            Made<TeslaTowerPowerSettings>([](TeslaTowerPowerSettings& made) { made.Radius = 6.f; }), view);
    const Handle<TeslaTowerPower> tower = FindPower<TeslaTowerPower>(host);
    ASSERT_TRUE(tower);
    Fire(host);
    const Handle<Player> bot = BotAt({14.f, 0.f}, 4.f);
    // Kept short on purpose: the hold and the half speed must be seen before the kill, which ends
    // both.
    _game->Wait(0.3f);
    EXPECT_TRUE(tower->IsHolding(*bot));
    EXPECT_FALSE(tower->IsHolding(Local()));
    EXPECT_NEAR(bot->SpeedModel()->LinearMultiplier(), 0.5f, 0.02f);
    Look("held");
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 2.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::tesla_tower_power);
    // A dead rival must be let go, or the tower would go on counting it as held.
    EXPECT_EQ(tower->HeldCount(), 0);
    EXPECT_FALSE(Local().IsDead());
}

TEST_F(UncarriedPowersJourney, ABombLandsAheadAndBlowsUpTheRivalBesideIt) {
    BombPowerViewConfig view;
    // The bomb lands near (0, 8), and its radius of 3 covers y from 5 to 11. A bot stopped just
    // under 10 is about 2 from the centre, while the owner at the origin is 8 away.
    view.ThrowDistance = 8.f;
    view.ExplosionDelay = 0.8f;
    CharacterController& host = Arm(
        PowerType::Bomb, Made<BombPowerSettings>([](BombPowerSettings& made) { made.ExplosionRadius = 3.f; }), view);
    const Handle<BombPower> bomb = FindPower<BombPower>(host);
    ASSERT_TRUE(bomb);
    // The bot is in place before the throw, so the flight and the countdown do not have to be
    // matched to its walk.
    const Handle<Player> bot = BotAt({0.f, 20.f}, 10.f);
    Fire(host);
    ASSERT_EQ(bomb->Thrower()->ActiveThrowables().size(), 1u);
    // A handle copied out of the list, so the same bomb can be followed whatever the list holds
    // later.
    const Handle<PowerObjectThrowableView> thrown = bomb->Thrower()->ActiveThrowables().front();
    ASSERT_TRUE(_game->WaitUntil([&] { return thrown->HasLanded(); }, 2.f));
    Look("counting");
    // Landing alone must not kill: the blast is due 0.8 seconds later, and the wait below allows
    // 1.5 for it.
    EXPECT_FALSE(bot->IsDead());
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 1.5f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::bomb_power);
    Look("blown");
    EXPECT_FALSE(Local().IsDead()) << "eight units back, its owner is out of the blast";
}

TEST_F(UncarriedPowersJourney, AnEraserBombRubsOutTheRivalsPaintButNotItsOwners) {
    CharacterController& host = ArmEraserBomb();
    ASSERT_TRUE(FindPower<PaintEraserBombPower>(host));
    const Handle<Player> bot = SpawnBot({0.f, 30.f});
    // Stopped before a frame passes, so the bot stays at (0, 30), far from the blast, and its zone
    // changes only through the shape drawn next and the bomb.
    bot->SetMovementEnabled(false, bot.Get());
    // The rectangle runs from y 7 to 33, so it holds both points tested below and stops short of
    // the owner at the origin. Killing is turned off so that drawing the zone has no effect on the
    // players.
    bot->DrawGivenShape(std::vector<Vector2>{{-6.f, 7.f}, {6.f, 7.f}, {6.f, 33.f}, {-6.f, 33.f}},
                        {.ShowFlyingText = false, .KillPlayersInsideCreatedZone = false});
    // Checks the starting state: if the rival did not own this point now, finding it unowned after
    // the blast would mean nothing.
    ASSERT_TRUE(Owns(*bot, {0.f, 10.f}));
    Fire(host);
    // Covers the flight as well as the delays of 0.5 and 0.3 seconds. Run one after the other
    // these take 0.8, which leaves 1.4 for the flight.
    _game->Wait(2.2f);
    Look("erased");
    EXPECT_FALSE(Owns(*bot, {0.f, 10.f})) << "the blast's disc is rubbed out of the rival's zone";
    // The disc ends near y 14, so (0, 16) lies beyond it and must still belong to the rival. This
    // tells a cut of the right size from the loss of the whole zone.
    EXPECT_TRUE(Owns(*bot, {0.f, 16.f}));
    EXPECT_TRUE(Owns(Local(), {0.f, 0.f}));
}

TEST_F(UncarriedPowersJourney, AnEraserBombLyingDownGoesQuietlyWithItsPower) {
    CharacterController& host = ArmEraserBomb();
    const Handle<PaintEraserBombPower> power = FindPower<PaintEraserBombPower>(host);
    ASSERT_TRUE(power);
    Fire(host);
    // A reference to the thrower's own list, not a copy, so it is left alone once the powers are
    // disposed of below.
    const auto& thrown = power->Thrower()->ActiveThrowables();
    ASSERT_EQ(thrown.size(), 1u);
    ASSERT_TRUE(_game->WaitUntil([&] { return thrown.front()->HasLanded(); }, 3.f));
    // As when its owner's powers go with his life, while the bomb charges on the ground: its blast and its cut of the
    // rivals' paint go with it, and nothing runs on in a bomb that has no place in the world.
    host.PowerController()->Dispose();
    // No check follows. Two seconds outlast both delays, so anything still pending from the bomb
    // would come due while the game is running and show itself there.
    _game->Wait(2.f);
}

TEST_F(UncarriedPowersJourney, FirecrackersLandRoundTheirOwnerAndGoOffAMomentLater) {
    CharacterController& host =
        Arm(PowerType::Firecracker,
            Made<FirecrackersPowerSettings>([](FirecrackersPowerSettings& made) { made.Amount = 4; }),
            FirecrackersPowerViewConfig{});
    const Handle<FirecrackersPower> crackers = FindPower<FirecrackersPower>(host);
    ASSERT_TRUE(crackers);
    Fire(host);
    // The owner counts as having used its power for the bang's delay and length from the throw, which a far cracker
    // outlasts.
    EXPECT_TRUE(host.PowerController()->HasRecentlyUsedPower());
    // Bound by reference, so the later looks see the list as it changes, with crackers leaving it
    // once they are spent.
    const auto& thrown = crackers->Thrower()->ActiveThrowables();
    ASSERT_GE(thrown.size(), 3u);
    ASSERT_TRUE(_game->WaitUntil(
        [&] { return std::ranges::any_of(thrown, [](const auto& each) { return each && each->HasLanded(); }); }, 3.f));
    // The crackers do not all land at the same moment, so the test does not tie itself to one of
    // them: after the first landing and this pause, it is enough that some cracker is going off.
    _game->Wait(0.4f);
    const bool exploding = std::ranges::any_of(thrown, [](const Handle<PowerObjectThrowableView>& each) {
        // The list holds the general throwable type. The cast gives an empty handle for anything
        // that is not a firecracker, hence the test of `cracker` before it is used.
        const auto cracker = each.As<FirecrackersProjectile>();
        return cracker && cracker->IsExploding();
    });
    EXPECT_TRUE(exploding);
    Look("bang");
    ASSERT_TRUE(_game->WaitUntil([&] { return crackers->Thrower()->ActiveThrowables().empty(); }, 3.f));
}

TEST_F(UncarriedPowersJourney, AFlameThrowerBurnsTheRivalAheadAndGoesOutWithThePower) {
    CharacterController& host =
        Arm(PowerType::FlameThrower,
            Made<FlameThrowerPowerSettings>([](FlameThrowerPowerSettings& made) { made.length = 6.f; }),
            FlameThrowerPowerViewConfig{});
    const Handle<FlameThrowerPower> flame = FindPower<FlameThrowerPower>(host);
    ASSERT_TRUE(flame && flame->View());
    Fire(host);
    _game->Wait(0.2f);
    EXPECT_TRUE(flame->View()->IsConeShown());
    Look("burning");
    // Spawned after the flame is lit, up the y axis where the held owner is facing, so the bot
    // walks into the cone of length 6 from its far end.
    const Handle<Player> bot = SpawnBot({0.f, 14.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 3.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::flame_thrower_power);
    host.PowerController()->Activate(false);
    // The cone takes EndSeconds to go out after the power is switched off. The extra 0.1 keeps the
    // check clear of the last frame of that ending.
    _game->Wait(FlameThrowerView::EndSeconds + 0.1f);
    EXPECT_FALSE(flame->View()->IsConeShown());
}

TEST_F(UncarriedPowersJourney, AnInfernoTurnsItsOrbsRoundItsOwnerAndTheyKill) {
    CharacterController& host = Arm(
        PowerType::Inferno, Made<InfernoPowerSettings>([](InfernoPowerSettings& made) { made.RotationSpeed = 120.f; }),
        InfernoPowerViewConfig{});
    const Handle<InfernoPower> inferno = FindPower<InfernoPower>(host);
    ASSERT_TRUE(inferno && inferno->Rotator());
    ASSERT_EQ(inferno->Rotator()->Orbs().size(), 4u);
    Fire(host);
    _game->Wait(0.6f);
    // The ring is sampled only once it has had time to open. Two rotations 0.3 seconds apart are
    // then compared, and any difference counts, so the speed itself is not measured.
    const Quaternion before = inferno->Rotator()->Centre()->LocalRotation();
    _game->Wait(0.3f);
    EXPECT_NE(inferno->Rotator()->Centre()->LocalRotation(), before) << "the ring turns";
    EXPECT_TRUE(inferno->Rotator()->Orbs().front()->CollisionsOn());
    Look("turning");
    const Handle<Player> bot = SpawnBot({0.f, 12.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 4.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::inferno_power);
    host.PowerController()->Activate(false);
    // Checked with no wait in between: the orbs must stop colliding in the very call that switches
    // the power off, although they are still visible while they close. The centre is switched off
    // only when that is over, hence the wait after this.
    EXPECT_FALSE(inferno->Rotator()->Orbs().front()->CollisionsOn()) << "closing orbs are harmless";
    _game->Wait(0.6f);
    EXPECT_FALSE(inferno->Rotator()->Centre()->ActiveSelf());
}

TEST_F(UncarriedPowersJourney, AFireTailFollowsItsOwnerAndBurnsTheRivalThatCrossesIt) {
    CharacterController& host =
        Arm(PowerType::FireTail, Made<FireTailPowerSettings>([](FireTailPowerSettings& made) { made.fireCount = 8; }),
            FireTailPowerViewConfig{}, /*held=*/false);
    const Handle<FireTailPower> tail = FindPower<FireTailPower>(host);
    ASSERT_TRUE(tail && tail->GetTail());
    Fire(host);
    // The tail needs a moving owner, so the player drives after firing and is held only at the
    // end. The path goes up to y 6 and then across to x 10, which leaves fire along a wide line
    // for the bot to meet as it comes from below.
    ASSERT_TRUE(DriveThrough({{0.f, 6.f}, {10.f, 6.f}}));
    Hold();
    EXPECT_TRUE(tail->GetTail()->IsRunning());
    Look("tail");
    const Handle<Player> bot = SpawnBot({4.f, -20.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 5.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::fire_tail_power);
}

TEST_F(UncarriedPowersJourney, LavaPoolsFallAtEvenTimesAndBurnOnlyOnceGrown) {
    LavaSplatterPowerViewConfig view;
    view.Radius = 3.f;
    CharacterController& host =
        Arm(PowerType::LavaSplatter,
            Made<LavaSplatterPowerSettings>([](LavaSplatterPowerSettings& made) { made.Count = 2; }), view);
    const Handle<LavaSplatterPower> lava = FindPower<LavaSplatterPower>(host);
    ASSERT_TRUE(lava);
    Fire(host);
    // Early enough that the first pool has fallen but is still growing. A second later the same
    // pool must be able to burn, which shows that the change comes with time and not with a new
    // pool.
    _game->Wait(0.2f);
    ASSERT_EQ(lava->ActiveViews().size(), 1u);
    EXPECT_FALSE(lava->ActiveViews().front()->CanKill()) << "a growing pool cannot burn yet";
    _game->Wait(1.f);
    EXPECT_TRUE(lava->ActiveViews().front()->CanKill());
    Look("lava");
    const float interval = lava->SpawnInterval();
    // The power's own interval is used, so the test follows whatever spacing it works out for two
    // pools. By now 1.2 seconds plus one full interval have passed since the first, so the second
    // must be down, and the first must still be there.
    _game->Wait(interval);
    EXPECT_EQ(lava->ActiveViews().size(), 2u);
    const Handle<Player> bot = SpawnBot({0.f, 14.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 3.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::lava_splatter_power);
    host.PowerController()->Activate(false);
    // The list empties at once on switching off, before the pools have shrunk away on screen.
    EXPECT_TRUE(lava->ActiveViews().empty());
    // The power goes while its pools are still shrinking away.
    host.Dispose();
    // Lets the shrinking pools run on for a while without their power. `host` must not be used
    // after the call above.
    _game->Wait(0.5f);
}

TEST_F(UncarriedPowersJourney, MeteoritesFallRoundTheOwnerApartFromOneAnother) {
    // The steps of Arm written out, in the same order and for the same reasons.
    StartEmptyMatch({0.f, 0.f});
    Hold();
    LoadPowers();
    Register(
        PowerType::FireMeteoriteRain,
        Made<FireMeteoriteRainPowerSettings>([](FireMeteoriteRainPowerSettings& made) { made.MeteoriteAmount = 3; }),
        FireMeteoriteRainPowerViewConfig{});
    CharacterController& host = Give(PowerType::FireMeteoriteRain);
    const Handle<FireMeteoriteRainPower> rain = FindPower<FireMeteoriteRainPower>(host);
    ASSERT_TRUE(rain);
    Fire(host);
    // Read right after firing: all the points are chosen at activation, before any meteorite has
    // come down.
    ASSERT_EQ(rain->Points().size(), 3u);
    for (const auto& [point, bearing] : rain->Points()) {
        // The owner is held at the origin, so the length of the point is its distance from the
        // owner. It must fall in the ring from 6 to 14, with a small allowance for rounding.
        const float distance = glm::length(Vector2{point.x, point.y});
        EXPECT_GE(distance, 6.f - 1e-3f);
        EXPECT_LE(distance, 14.f + 1e-3f);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = i + 1; j < 3; ++j) {
            // Bearings wrap round, so the plain difference is not enough. For 350 and 10 it is
            // 340, and the smaller of 340 and 360 - 340 gives 20, the true angle between them,
            // which would be too close for the 30 required.
            float apart = std::fmod(std::abs(rain->Points()[i].second - rain->Points()[j].second), 360.f);
            apart = std::min(apart, 360.f - apart);
            EXPECT_GE(apart, 30.f - 1e-3f);
        }
    }
    _game->Wait(0.6f);
    Look("falling");
    _game->Wait(0.5f);
    Look("impact");
}

TEST_F(UncarriedPowersJourney, PaintHoseAndExpandingPaintPaintOnTheirBeatWherePlayerGoes) {
    const struct {
        PowerType type;
        CustomShapeType shape;
    } cases[] = {{PowerType::PaintHose, CustomShapeType::PaintCone},
                 {PowerType::ExpandingPaint, CustomShapeType::PaintCircle}};
    for (const auto& each : cases) {
        // Both cases run in one test, so each pass starts a match of its own and ends it with
        // Stop. The loading and registering are repeated as well, since they belong to that start.
        StartEmptyMatch({0.f, 0.f});
        LoadPowers();
        // The two branches look alike but register different settings and view types, which the
        // template needs to know at compile time.
        if (each.type == PowerType::PaintHose) {
            Register(each.type, Made<PaintHosePowerSettings>([](PaintHosePowerSettings& made) {
                         made.PaintRadius = 4.f;
                         made.PaintWaves = 3;
                     }),
                     PaintHosePowerViewConfig{});
        } else {
            Register(each.type, Made<ExpandingPaintPowerSettings>([](ExpandingPaintPowerSettings& made) {
                         made.PaintRadius = 4.f;
                         made.PaintWaves = 3;
                     }),
                     ExpandingPaintPowerViewConfig{});
        }
        CharacterController& host = Give(each.type);
        const float duration = host.PowerController()->ActivePowerDuration();
        // Driven before firing, so that there is a trail from home up to y 8 for the first
        // painting to take.
        ASSERT_TRUE(DriveThrough({{0.f, 8.f}}));
        Fire(host);
        ASSERT_TRUE(DriveThrough({{0.f, 20.f}}));
        Hold();
        // The whole active duration is waited out after the drive, so the last painting has
        // happened, with the player standing still, before the ownership is checked.
        _game->Wait(duration);
        Look(each.type == PowerType::PaintHose ? "hose" : "expanding");
        EXPECT_TRUE(Owns(Local(), {0.f, 8.f})) << "the first painting took the trail";
        EXPECT_TRUE(Owns(Local(), Local().Position2D() + Vector2{0.f, -1.f})) << "the last painted where it ended";
        Stop();
    }
}

TEST_F(UncarriedPowersJourney, AnExplorerGoesFasterTheFartherItIsFromTheStartOfItsTrail) {
    CharacterController& host = Arm(PowerType::Explorer, Made<ExplorerPowerSettings>([](ExplorerPowerSettings& made) {
                                        made.SpeedIncrement = 0.05f;
                                        // The drive reaches 20 units from the start, well below
                                        // this cap, so the boost is still growing between the two
                                        // readings.
                                        made.DistanceCap = 50;
                                    }),
                                    ExplorerPowerViewConfig{}, /*held=*/false);
    const Handle<ExplorerPower> explorer = FindPower<ExplorerPower>(host);
    ASSERT_TRUE(explorer);
    Fire(host);
    ASSERT_TRUE(DriveThrough({{0.f, 6.f}}));
    // Read at about 6 units out, then again at about 20. Only the order of the two is checked, not
    // their values.
    const float near = explorer->CalculateSpeedBoost();
    ASSERT_TRUE(DriveThrough({{0.f, 20.f}}));
    const float far = explorer->CalculateSpeedBoost();
    EXPECT_GT(far, near);
    // An id of zero or more means the power has a multiplier in the speed model, and a negative
    // one means it has none. The next check reads that one multiplier by its id, with a margin
    // because the player may have moved since `far` was taken.
    EXPECT_GE(explorer->MultiplierId(), 0);
    EXPECT_NEAR(Local().SpeedModel()->GetLinearMultiplier(explorer->MultiplierId()), far, 0.1f);
    Look("exploring");
    // Driving back to y 2 brings the player to its starting territory, which closes the trail the
    // boost is measured on.
    ASSERT_TRUE(DriveThrough({{0.f, 2.f}}));
    _game->Wait(0.2f);
    EXPECT_LT(explorer->MultiplierId(), 0) << "back home, the boost ends";
}

TEST_F(UncarriedPowersJourney, AHiddenTreasureLiesFarAwayAndPaysItsFinder) {
    CharacterController& host =
        Arm(PowerType::HiddenTreasure,
            Made<HiddenTreasurePowerSettings>([](HiddenTreasurePowerSettings& made) { made.TapIds = {"co_02"}; }),
            HiddenTreasurePowerViewConfig{});
    const Handle<HiddenTreasurePower> treasure = FindPower<HiddenTreasurePower>(host);
    ASSERT_TRUE(treasure && treasure->Treasure());
    Fire(host);
    _game->Wait(0.4f);
    const Vector3 spot = treasure->Treasure()->Owner().Position();
    // One axis is enough to be outside the square: (25, 3) counts, while (20, 20) does not, though
    // it is about 28 from the owner.
    EXPECT_TRUE(std::abs(spot.x) >= 25.f || std::abs(spot.y) >= 25.f) << "outside the square round its owner";
    ASSERT_TRUE(treasure->Indicator());
    EXPECT_TRUE(treasure->Indicator()->IsVisible());
    EXPECT_GT(treasure->Indicator()->Fill(), 0.f);
    Look("pointing");
    // The balance may already hold something when the test starts, so the payment is judged
    // against this reading and not against zero.
    const std::int64_t before = CurrenciesController::GetCurrency(Currency::CO);
    treasure->Treasure()->DoCollect();
    // Collected a second time with no frame between. The checks below have to hold after both
    // calls: more currency than before, and the power ended.
    treasure->Treasure()->DoCollect();
    _game->Wait(0.2f);
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), before);
    EXPECT_FALSE(host.PowerController()->IsActive()) << "found, the treasure ends its power";
}

TEST_F(UncarriedPowersJourney, ATowerRadarGivesTheLocalPlayerItsPointers) {
    CharacterController& host =
        Arm(PowerType::TowerRadar,
            Made<TowerRadarPowerSettings>([](TowerRadarPowerSettings& made) { made.numFollowers = 3; }),
            TowerRadarPowerViewConfig{});
    const Handle<TowerRadarPower> radar = FindPower<TowerRadarPower>(host);
    ASSERT_TRUE(radar);
    // The followers are expected before the power is fired: they come with the power itself, as
    // many as `numFollowers` asks for, and firing only puts them to use.
    _game->Wait(0.2f);
    EXPECT_EQ(radar->Followers().size(), 3u);
    Fire(host);
    _game->Wait(0.2f);
    EXPECT_TRUE(radar->MoreFollowersThanSpawnables()) << "an empty arena has no tower to point at";
}

TEST_F(UncarriedPowersJourney, ACoinDropKnocksCoinsOutOfTheRivalsItReaches) {
    CoinDropPowerViewConfig view;
    view.WaveDuration = 0.8f;
    CharacterController& host = Arm(
        PowerType::CoinDrop, Made<CoinDropPowerSettings>([](CoinDropPowerSettings& made) { made.Radius = 8.f; }), view);
    const Handle<CoinDropPower> coins = FindPower<CoinDropPower>(host);
    ASSERT_TRUE(coins);
    // In place before the wave starts and well within its radius of 8, so the wave is sure to pass
    // over the bot during its 0.8 seconds.
    const Handle<Player> bot = BotAt({16.f, 0.f}, 5.f);
    Fire(host);
    _game->Wait(0.8f);
    // The number of coins is not fixed by this test's settings, so a range is accepted. They are
    // counted as the wave ends, while they are still listed as thrown.
    EXPECT_GE(coins->Thrower()->ActiveThrowables().size(), 5u);
    EXPECT_LE(coins->Thrower()->ActiveThrowables().size(), 10u);
    _game->Wait(0.6f);
    Look("coins");
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(UncarriedPowersJourney, ElectrifiedTerritoryShocksTheRivalInItToDeath) {
    CharacterController& host =
        Arm(PowerType::ElectricTerrain,
            Made<DamageZonePowerSettings>([](DamageZonePowerSettings& made) { made.DamagePerSecond = 80.f; }),
            ElectricTerrainViewConfig{});
    ASSERT_TRUE(FindPower<ElectricTerrainPower>(host));
    // A square reaching 12 units each way from the owner. The bot stops less than 7 from the
    // middle, so it stands inside with room to spare. Killing is off here so that the bot's death
    // can only be put down to the power.
    Local().DrawGivenShape(std::vector<Vector2>{{-12.f, -12.f}, {12.f, -12.f}, {12.f, 12.f}, {-12.f, 12.f}},
                           {.ShowFlyingText = false, .KillPlayersInsideCreatedZone = false});
    const Handle<Player> bot = BotAt({20.f, 0.f}, 7.f);
    Fire(host);
    // At 80 a second, 0.4 seconds is about 32 points of damage, which shows in the health while
    // the bot is still alive.
    _game->Wait(0.4f);
    const auto bars = ServiceController::Get<CharactersHealthBarManager>();
    const CharacterHealthController* health = bars->FindController(*bot);
    ASSERT_TRUE(health);
    EXPECT_LT(health->Health(), 0.9f);
    EXPECT_FALSE(bars->FindController(Local())) << "its owner is not hurt in its own territory";
    Look("electrified");
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 2.f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::electric_terrain_power);
}

TEST_F(UncarriedPowersJourney, ADisruptorWaveSwitchesOffARivalsPowerAndEmptiesItsCharge) {
    DisruptorPowerViewConfig view;
    // Slightly longer than the half second waited after firing, so the wave can be caught still
    // open after its power has ended.
    view.WaveDuration = 0.6f;
    CharacterController& host =
        Arm(PowerType::Disruptor, Made<DisruptorPowerSettings>([](DisruptorPowerSettings& made) { made.Radius = 8.f; }),
            view);
    const Handle<DisruptorPower> disruptor = FindPower<DisruptorPower>(host);
    ASSERT_TRUE(disruptor && disruptor->Field());
    const Handle<Player> bot = BotAt({14.f, 0.f}, 5.f);
    auto characters = ServiceController::Get<CharactersManager>();
    // A sprinter, whose power lasts.
    bot->SetupCharacterPowers(
        MakeRef<DummyCharacterModel>(characters->GetCharacterById("paws_char")->Config(), /*characterLevel=*/1.f));
    // Taken after the bot's powers have been set up, so that it leads to the controller holding
    // the new power.
    const Handle<CharacterController> rival = bot->GetCharacterController();
    ASSERT_TRUE(rival && rival->PowerController());
    ASSERT_EQ(rival->PowerController()->ActivePowers().size(), 1u);
    rival->PowerController()->Activate(true);
    // A high charge is set after activation, so that the later reading below 0.1 can only mean
    // that the wave emptied it.
    rival->PowerController()->SetPowersCharge(0.8f);
    _game->Wait(Driver::FrameSeconds);
    // The rival's power must be seen running before the wave goes out. Otherwise finding it off
    // afterwards would prove nothing.
    ASSERT_TRUE(rival->PowerController()->IsActive());
    Fire(host);
    EXPECT_FALSE(host.PowerController()->IsActive()) << "an instant power ends within its activation";
    _game->Wait(0.5f);
    EXPECT_TRUE(disruptor->Field()->IsOpen()) << "the wave runs on by itself";
    Look("disrupted");
    EXPECT_FALSE(rival->PowerController()->IsActive()) << "the rival's power is switched off";
    // Not compared with zero, because the charge may have started to build again since the wave
    // passed.
    EXPECT_LT(rival->PowerController()->CurrentCharge(), 0.1f) << "and it charges again from nothing";
    EXPECT_FALSE(bot->IsDead());
    EXPECT_FALSE(Local().IsDead());
    ASSERT_TRUE(_game->WaitUntil([&] { return !disruptor->Field()->IsOpen(); }, 2.f)) << "the wave closes by itself";
}

TEST_F(UncarriedPowersJourney, AFireWaveBurnsTheRivalItReachesAndThePowerRunsOn) {
    CharacterController& host = Arm(PowerType::FireWave, Made<ShockWavePowerSettings>([](ShockWavePowerSettings& made) {
                                        made.Radius = 8.f;
                                        made.Duration = 0.6f;
                                    }),
                                    FireWaveViewConfig{});
    const Handle<FireWavePower> wave = FindPower<FireWavePower>(host);
    ASSERT_TRUE(wave && wave->View());
    const Handle<Player> bot = BotAt({14.f, 0.f}, 5.f);
    Fire(host);
    // Half of the wave's 0.6 seconds, so the ring is still spreading when it is looked at.
    _game->Wait(0.3f);
    EXPECT_TRUE(wave->View()->IsRunning());
    Look("burning");
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 2.f));
    // The ring meets the head or, first, the trail of the bot, which the wave reports as a trail kill.
    EXPECT_TRUE(bot->GetDeathReason() == DeathReason::fire_wave_power ||
                bot->GetDeathReason() == DeathReason::hit_trail);
    // The ring ends first, and only then is the power looked at: it must still be active, so its
    // running time does not hang on the wave's.
    ASSERT_TRUE(_game->WaitUntil([&] { return !wave->View()->IsRunning(); }, 3.f));
    EXPECT_TRUE(host.PowerController()->IsActive()) << "a timed power: on for the whole active duration";
}

TEST_F(UncarriedPowersJourney, ThrownPaintKillsTheRivalItLandsOnAndIsGoneSoonAfter) {
    CharacterController& host = Arm(PowerType::PaintThrow, PaintThrowPowerSettings{}, PaintThrowerViewConfig{});
    const Handle<PaintThrowPower> paint = FindPower<PaintThrowPower>(host);
    ASSERT_TRUE(paint);
    // The bot is stopped by the power's own throwing distance, so it stands close to where the
    // paint comes down and the test keeps working if that distance changes.
    const Handle<Player> bot = BotAt({0.f, 20.f}, PaintThrowPower::ThrowDistance);
    Fire(host);
    ASSERT_EQ(paint->Thrower()->ActiveThrowables().size(), 1u);
    const Handle<PowerObjectThrowableView> thrown = paint->Thrower()->ActiveThrowables().front();
    ASSERT_TRUE(_game->WaitUntil([&] { return thrown->HasLanded(); }, 2.f));
    Look("splashed");
    // The limit is short because the paint kills on landing, with no countdown as a bomb has.
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 0.5f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::paint_throw_power);
    ASSERT_TRUE(_game->WaitUntil([&] { return paint->Thrower()->ActiveThrowables().empty(); }, 1.f));
    EXPECT_FALSE(Local().IsDead());
}

TEST_F(UncarriedPowersJourney, AFireBombCountsDownBurnsTheRivalAndSparesItsOwnerOnTheBomb) {
    FireBombPowerViewConfig view;
    view.ThrowDistance = 8.f;
    view.ExplosionDelay = 0.8f;
    view.FireDelay = 0.3f;
    view.FireDuration = 0.6f;
    CharacterController& host =
        Arm(PowerType::FireBomb,
            Made<FireBombPowerSettings>([](FireBombPowerSettings& made) { made.ExplosionRadius = 3.f; }), view);
    const Handle<FireBombPower> bomb = FindPower<FireBombPower>(host);
    ASSERT_TRUE(bomb);
    // With the bomb near (0, 8) and a radius of 3, the blast reaches y 11. A bot stopped just
    // under 10.5 is about 2.5 from the centre, near the edge but inside.
    const Handle<Player> bot = BotAt({0.f, 20.f}, 10.5f);
    Fire(host);
    ASSERT_EQ(bomb->Thrower()->ActiveThrowables().size(), 1u);
    const Handle<PowerObjectThrowableView> thrown = bomb->Thrower()->ActiveThrowables().front();
    ASSERT_TRUE(_game->WaitUntil([&] { return thrown->HasLanded(); }, 2.f));
    // Half of the 0.8 second countdown, so the bomb is on the ground and counting while the bot
    // must still be alive.
    _game->Wait(0.4f);
    Look("counting");
    EXPECT_FALSE(bot->IsDead());
    // About 0.4 seconds of the countdown are left, and even with the fire delay of 0.3 added the
    // kill falls well within this limit.
    ASSERT_TRUE(_game->WaitUntil([&] { return bot->IsDead(); }, 1.5f));
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::fire_bomb_power);
    Look("burning");
    // The bomb stays listed while its fire burns, set to 0.6 seconds above, and has to leave the
    // list afterwards.
    ASSERT_TRUE(_game->WaitUntil([&] { return bomb->Thrower()->ActiveThrowables().empty(); }, 2.f));
    EXPECT_FALSE(Local().IsDead()) << "eight units back, its owner is out of the blast";
}

} // namespace
} // namespace Corvel
