/*
 * Plays paint and zone powers in a running match and checks what they leave behind: territory,
 * deaths, effects, speeds and health. Most journeys start an empty match, give the local player a
 * hero or a debug power, hold it still while the power charges, drive it to a chosen spot and
 * fire. Positions are read while the player is held, so that later checks can measure from the
 * place of firing. The last journey instead rewrites the hero configuration, boots a match with
 * bots and samples whether they use their powers.
 */
#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/health/CharacterHealthbarView.h"
#include "characters/health/CharactersHealthBarManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/model/CharactersDataModel.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"
#include "engine/math/Polygon.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/HeroPowers.h"
#include "journeys/MatchJourney.h"
#include "powers/core/PowersController.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/paint/bowling/PaintBowlingPower.h"
#include "powers/paint/bowling/PaintBowlingPowerView.h"
#include "powers/paint/circle/PaintCirclePower.h"
#include "powers/paint/cone/PaintConePower.h"
#include "powers/paint/effects/PaintEffectView.h"
#include "powers/paint/mines/PaintMineProjectile.h"
#include "powers/paint/mines/PaintMinesPower.h"
#include "powers/paint/trailpulse/TrailPulsePower.h"
#include "powers/throwables/PowerObjectThrower.h"
#include "powers/zone/ZoneShapeVFX.h"
#include "powers/zone/muddy/MuddyTerrainPower.h"
#include "powers/zone/viscosity/TerritoryViscosityPower.h"
#include "skins/view/SkinView.h"

namespace Corvel {
namespace {

// Shared steps for the journeys below. Movement locks are counted by key: Hold and Release use the
// arena's address, the bot helpers use the bot's, so a lock goes only when it is released under
// the key that set it. The void helpers assert, and a failed ASSERT leaves just the helper, not
// the test that called it.
class PaintPowersJourney : public MatchJourney {
protected:
    static constexpr float ChargeSpeedUp = 10.f;

    PaintPowersJourney() {
        Configure(R"({"Corvel.CharacterPowers.Config.CharacterPowersConfig": {"ShowAreaOfEffect": true}})");
    }

    /// Fills the charge as play does, on the frame of the host's update.
    void Charge(CharacterController& host) {
        // The extra frame after the charge fills lets the game react to it before the caller goes
        // on.
        ASSERT_TRUE(_game->WaitUntil([&] { return host.PowerController()->IsCharged(); }, 10.f));
        _game->Wait(Driver::FrameSeconds);
    }

    // Tests the point against the outline of the player's zone as it is now, so an open trail does
    // not count as owned.
    static bool Owns(const Player& player, Vector2 point) {
        return PolygonContains(player.OwnZone()->ZonePoints(), point);
    }

    /// Gives the local player a hero, or the powers of `debugPowers` in place of its own.
    CharacterController& GivePowers(std::string_view characterId, std::initializer_list<PowerType> debugPowers = {}) {
        CharactersDataModel::MarkPowersDiscovered();
        auto characters = ServiceController::Get<CharactersManager>();
        EXPECT_TRUE(characters->EnsurePowersConfigurationLoaded());
        characters->SelectCharacter(std::string(characterId));
        // Overwrites the leading debug entries before the setup below builds the powers. An empty
        // list copies nothing and leaves the entries as they were.
        std::ranges::copy(debugPowers, CharactersManager::DebugPowers().begin());
        Local().SetupCharacterPowers(Ref<ICharacterModel>(characters->GetCharacterById(characterId)));
        CharacterController& host = *Local().GetCharacterController();
        // The break's offer, so that a charge takes a few seconds.
        host.MultiplyPowersCharge(ChargeSpeedUp);
        // A hero without debug powers must end up with one power, since max(1, 0) is 1; with debug
        // powers the count must match the list.
        EXPECT_EQ(host.PowerController()->ActivePowers().size(), std::max<std::size_t>(1, debugPowers.size()));
        return host;
    }

    /// Charges the powers and taps twice, as a player fires them; then steers on as before.
    void Fire(CharacterController& host) {
        // Returns almost at once if the caller has charged already. Journeys that charge at home
        // and then drive out rely on this to fire soon after they arrive.
        Charge(host);
        const Vector2 middle{static_cast<float>(_screenSize.x) / 2.f, static_cast<float>(_screenSize.y) / 2.f};
        // A held stick is a press that never ends: let go of it first. The player keeps its heading.
        _game->Steer(std::nullopt);
        _game->Wait(Driver::FrameSeconds);
        _game->Tap(middle);
        _game->Tap(middle);
        _game->Wait(Driver::FrameSeconds);
        // A power that acts at once may be over by this frame, so a spent charge counts as proof
        // of firing just as an active power does.
        ASSERT_TRUE(host.PowerController()->IsActive() || host.PowerController()->CurrentCharge() < 1.f);
    }

    /// A bot that has driven up from (0, -30) and stands at the end of its trail, at `stopY`.
    Handle<Player> SpawnBotWithTrail(float stopY = -8.f) {
        // The local player is locked under the bot's own key while the bot drives up, 22 units
        // with the default stopY, and is unlocked once the bot has been stopped. The bot is
        // returned even if it never got there; the failed expectation marks the test.
        const Handle<Player> bot = SpawnBot({0.f, -30.f});
        Local().SetMovementEnabled(false, bot.Get());
        EXPECT_TRUE(_game->WaitUntil([&] { return bot->Position2D().y > stopY; }));
        bot->SetMovementEnabled(false, bot.Get());
        Local().SetMovementEnabled(true, bot.Get());
        return bot;
    }

    /// A square zone around the local player, held at home, and a rival standing a little inside it.
    Handle<Player> StandRivalInLargeZone() {
        // The hold stays in force after the return, so the owner remains at the centre of the
        // square and the caller need not hold it again. The square assumes a start at the origin.
        Hold();
        Local().DrawGivenShape(std::vector<Vector2>{{-12.f, -12.f}, {12.f, -12.f}, {12.f, 12.f}, {-12.f, 12.f}},
                               {.ShowFlyingText = false, .KillPlayersInsideCreatedZone = false});
        const Handle<Player> bot = SpawnBot({20.f, 0.f});
        // The zone's edge is at x = 12, so a bot stopped below x = 7 stands at least 5 units
        // inside it.
        EXPECT_TRUE(_game->WaitUntil([&] { return bot->Position2D().x < 7.f; }));
        bot->SetMovementEnabled(false, bot.Get());
        return bot;
    }

    // Under a key of their own, which the bots' spawning leaves alone.
    void Hold() { Local().SetMovementEnabled(false, &Arena()); }
    void Release() { Local().SetMovementEnabled(true, &Arena()); }
};

TEST_F(PaintPowersJourney, APaintCircleLandsWhereItWasFiredOnceThePaintHasSoakedIn) {
    StartEmptyMatch({0.f, 0.f});
    const Handle<Player> bot = SpawnBotWithTrail();
    CharacterController& host = GivePowers("cubby_char");
    const Handle<PaintCirclePower> circle = FindPower<PaintCirclePower>(host);
    ASSERT_TRUE(circle);
    const float radius = circle->Settings().PaintRadius;

    Hold();
    // Charging happens at home, where the preview can be checked too, so that the later Fire
    // outside the zone has no long wait.
    Charge(host);
    _game->Wait(0.3f);
    const Handle<PowerPreviewEffectView> preview = circle->PaintCreator().PreviewEffectView();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->Graphics()->ActiveSelf());
    Look("charged");

    // Fired a step out of the zone, heading down toward the bot.
    Release();
    ASSERT_TRUE(DriveThrough({{0.f, -3.5f}}));
    Hold();
    // Taken after the hold, so it is the centre from which the disc is measured, not a point on
    // the way.
    const Vector2 spot = Local().Position2D();
    Fire(host);
    EXPECT_FALSE(preview->Graphics()->ActiveSelf());
    // The disc lands with a delay: at about 1.5 seconds the effect shows but nothing is owned and
    // the bot lives, and at about 3.2 seconds both have changed.
    _game->Wait(1.5f);
    EXPECT_TRUE(circle->PaintCreator().EffectView()->IsShowing());
    Look("soaking");
    EXPECT_FALSE(Owns(Local(), spot + Vector2{0.f, -radius + 0.5f}));
    EXPECT_FALSE(bot->IsDead());
    _game->Wait(1.7f);
    Look("landed");
    // Half a unit inside the rim, below and to the right, so that the checks do not hang on how
    // exactly the disc's edge is drawn.
    EXPECT_TRUE(Owns(Local(), spot + Vector2{0.f, -radius + 0.5f}));
    EXPECT_TRUE(Owns(Local(), spot + Vector2{radius - 0.5f, 0.f}));
    EXPECT_TRUE(bot->IsDead());
    EXPECT_TRUE(Local().Points().empty()) << "the open trail became territory with the disc";
}

TEST_F(PaintPowersJourney, ADiscStillLandsWhenItsPowerGoesDuringTheWaitButNotWhenItsOwnerDies) {
    StartEmptyMatch({0.f, 0.f});
    CharacterController& host = GivePowers("cubby_char");
    Hold();
    Charge(host);
    Release();
    ASSERT_TRUE(DriveThrough({{0.f, 5.f}}));
    Hold();
    const Vector2 spot = Local().Position2D();
    Fire(host);
    // The controller goes while the disc is still waiting to land; the paint must not depend on
    // the power that started it.
    host.Dispose();
    // Longer than the 3.2 seconds or so after which the circle journey finds its disc landed.
    _game->Wait(3.3f);
    EXPECT_TRUE(Owns(Local(), spot + Vector2{3.f, 0.f}));

    // The first controller was disposed of, so the second half sets the hero up again and fires
    // well to the left, at a spot the first disc is not meant to cover.
    CharacterController& again = GivePowers("cubby_char");
    Hold();
    Charge(again);
    Release();
    ASSERT_TRUE(DriveThrough({{-12.f, 5.f}}));
    Hold();
    const Vector2 second = Local().Position2D();
    Fire(again);
    // Dying within the wait is the opposite case: this time the same 3.3 seconds must pass without
    // new territory.
    Local().Die({.CountKill = false, .Reason = DeathReason::hit_trail});
    _game->Wait(3.3f);
    EXPECT_FALSE(Owns(Local(), second + Vector2{0.f, 3.f}));
}

TEST_F(PaintPowersJourney, APaintConeSpraysTheWayItsOwnerFacesAndKeepsItsOutline) {
    StartEmptyMatch({0.f, 0.f});
    CharacterController& host = GivePowers("dotti_char");
    const Handle<PaintConePower> cone = FindPower<PaintConePower>(host);
    ASSERT_TRUE(cone);
    const float reach = cone->Settings().PaintRadius;
    Hold();
    Charge(host);
    Release();
    // Driving along x sets the facing. Fire lets go of the stick but keeps the heading, so the
    // cone must point right: the point ahead is owned, the one above at the same distance is not.
    ASSERT_TRUE(DriveThrough({{8.f, 0.f}}));
    Hold();
    const Vector2 spot = Local().Position2D();
    Fire(host);
    EXPECT_TRUE(cone->PlayerVfxInstance()->Owner().ActiveSelf());
    // The spray shows straight after firing and must be gone half a second later, which is why the
    // wait is split around the picture.
    _game->Wait(0.1f);
    Look("spraying");
    _game->Wait(0.4f);
    EXPECT_FALSE(cone->PlayerVfxInstance()->Owner().ActiveSelf());
    EXPECT_TRUE(Owns(Local(), spot + Vector2{reach - 0.5f, 0.f}));
    EXPECT_FALSE(Owns(Local(), spot + Vector2{0.f, reach - 0.5f})) << "nothing to the side";
    Look("sprayed");
}

TEST_F(PaintPowersJourney, APaintBallRollsUntilItMeetsARivalsTrailAndPaintsItsLane) {
    StartEmptyMatch({0.f, 8.f});
    const Handle<Player> bot = SpawnBotWithTrail(-2.f);
    CharacterController& host = GivePowers("spook_char");
    const Handle<PaintBowlingPower> bowling = FindPower<PaintBowlingPower>(host);
    ASSERT_TRUE(bowling);
    Hold();
    Charge(host);
    Release();
    // The short way down from y = 8 to 5 turns the player toward the bot and its trail, which lie
    // below.
    ASSERT_TRUE(DriveThrough({{0.f, 5.f}}));
    Hold();
    _game->Wait(0.3f);
    Look("aiming");
    const Vector2 start = Local().Position2D();
    Fire(host);
    _game->Wait(0.2f);
    EXPECT_TRUE(bowling->Ball()->IsRolling());
    Look("rolling");
    ASSERT_TRUE(_game->WaitUntil([&] { return !bowling->Ball()->IsRolling(); }, 3.f));
    _game->Wait(0.2f);
    Look("struck");
    EXPECT_TRUE(bot->IsDead());
    // Read once the ball has stopped. With a start at y = 5 and a stop at y = -1, the midpoint
    // checked below would be y = 2.
    const Vector2 stop = bowling->Ball()->Owner().Position2D();
    EXPECT_TRUE(Owns(Local(), stop));
    EXPECT_TRUE(Owns(Local(), Lerp(start, stop, 0.5f))) << "the lane behind the ball";
}

TEST_F(PaintPowersJourney, MinesKillARivalAndTheirOwnerBurstsThemIntoTerritory) {
    StartEmptyMatch({0.f, 0.f});
    CharacterController& host = GivePowers("sandy_char");
    const Handle<PaintMinesPower> mines = FindPower<PaintMinesPower>(host);
    ASSERT_TRUE(mines);
    Hold();
    Fire(host);
    // A reference to the thrower's live list, not a copy: the later sizes shrink as mines go back
    // to the pool, and front() then yields another mine.
    const auto& thrown = mines->MineThrower()->ActiveThrowables();
    ASSERT_EQ(thrown.size(), 3u);
    _game->Wait(1.6f);
    Look("armed");
    for (const Handle<PowerObjectThrowableView>& each : thrown) {
        const Vector2 offset = each->Owner().Position2D() - Local().Position2D();
        EXPECT_GE(Magnitude(offset), 5.9f);
        EXPECT_LE(Magnitude(offset), 14.1f);
        for (const Handle<PowerObjectThrowableView>& other : thrown) {
            const Vector2 apart = other->Owner().Position2D() - Local().Position2D();
            if (other != each) {
                // The angle is the shorter way round, seen from the held owner: headings of 350
                // and 15 are 25 degrees apart, not 335, and would fail.
                EXPECT_GE(std::abs(Math::DeltaAngle(Heading(offset), Heading(apart))), 29.9f) << "spread apart";
            }
        }
    }
    const Handle<PaintMineProjectile> mine = thrown.front().As<PaintMineProjectile>();
    ASSERT_TRUE(mine && mine->IsArmed());
    // Copied before the drive, because running over the mine collects it and it leaves the list
    // afterwards.
    const Vector2 spot = mine->Owner().Position2D();
    Release();
    ASSERT_TRUE(DriveThrough({spot}));
    Hold();
    EXPECT_TRUE(mine->IsCollected());
    _game->Wait(0.6f);
    Look("burst");
    EXPECT_TRUE(Owns(Local(), spot));
    EXPECT_TRUE(Owns(Local(), spot + Vector2{3.f, 0.f}));
    _game->Wait(1.f);
    EXPECT_EQ(thrown.size(), 2u) << "the burst mine went back to the pool";

    const Handle<PaintMineProjectile> second = thrown.front().As<PaintMineProjectile>();
    ASSERT_TRUE(second && second != mine && second->IsArmed());
    // The bot is spawned 20 units above the mine, and the touch is then reported by a direct call,
    // so the check does not depend on how the bot steers.
    const Handle<Player> bot = SpawnBot(second->Owner().Position2D() + Vector2{0.f, 20.f});
    second->OnHeadEntered(Handle<IPlayer>(bot));
    EXPECT_TRUE(bot->IsDead());
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::paint_mines_power);

    // The last one, collected, ends the power before its time.
    _game->Wait(1.2f);
    ASSERT_EQ(thrown.size(), 1u);
    const Handle<PaintMineProjectile> last = thrown.front().As<PaintMineProjectile>();
    last->OnHeadEntered(Handle<IPlayer>(Local()));
    // The power is still active right after the touch, since the mine has yet to burst; it ends
    // within the next 2 seconds.
    EXPECT_TRUE(host.PowerController()->IsActive());
    _game->Wait(2.f);
    EXPECT_FALSE(host.PowerController()->IsActive());
    EXPECT_TRUE(thrown.empty());
}

TEST_F(PaintPowersJourney, TrailPulsesTurnTheOpenTrailIntoTerritoryOnTheirBeat) {
    StartEmptyMatch({0.f, 0.f});
    CharacterController& host = GivePowers("squiddo_char");
    const Handle<TrailPulsePower> pulse = FindPower<TrailPulsePower>(host);
    ASSERT_TRUE(pulse);
    const float duration = host.PowerController()->ActivePowerDuration();
    const int waves = pulse->Settings().PaintWaves;
    // The first wave comes at once and the last at the end, hence waves - 1 gaps: 4 waves over 6
    // seconds would come at 0, 2, 4 and 6.
    EXPECT_NEAR(pulse->WaveInterval(), duration / static_cast<float>(waves - 1), 1e-4f);
    Fire(host);
    EXPECT_EQ(pulse->WavesEmitted(), 1) << "the first at once, here in the own zone";
    _game->Steer(90.f);
    // The two waits straddle the second beat: 0.2 seconds before it the trail is still open, and
    // 0.1 seconds after it the trail must have been turned into territory.
    _game->Wait(pulse->WaveInterval() - 0.2f);
    EXPECT_FALSE(Local().Points().empty());
    _game->Wait(0.3f);
    EXPECT_EQ(pulse->WavesEmitted(), 2);
    EXPECT_TRUE(Local().Points().empty()) << "the trail became territory";
    Look("pulsed");
    EXPECT_TRUE(Owns(Local(), Local().Position2D() + Vector2{3.f, 0.f}));
}

TEST_F(PaintPowersJourney, MudWearsRivalsDownUntilTheySinkAndDie) {
    StartEmptyMatch({0.f, 0.f});
    CharacterController& host = GivePowers("cubby_char", {PowerType::MuddyTerrain});
    const Handle<MuddyTerrainPower> mud = FindPower<MuddyTerrainPower>(host);
    ASSERT_TRUE(mud);
    const Handle<Player> bot = StandRivalInLargeZone();
    Fire(host);
    ASSERT_TRUE(host.PowerController()->IsActive());
    const auto bars = ServiceController::Get<CharactersHealthBarManager>();
    const float dps = mud->Settings().DamagePerSecond;
    // Health runs from 1 to 0 over 100 points of damage: at 10 per second this waits 5 seconds,
    // for 50 points and a health of 0.5. The tolerance covers the frames spent around firing.
    _game->Wait(50.f / dps);
    const CharacterHealthController* health = bars->FindController(*bot);
    ASSERT_TRUE(health);
    EXPECT_NEAR(health->Health(), 0.5f, 0.05f);
    // The skin's height follows the health, so the expected depth is worked out from the value
    // just read rather than from 0.5.
    EXPECT_NEAR(bot->GetSkinView()->Owner().LocalPosition().z, MuddyTerrainPower::SinkDepth(health->Health()), 0.01f);
    EXPECT_FALSE(bars->FindController(Local())) << "the owner is not hurt in its own mud";
    Look("sinking");
    const Handle<ZoneShapeVFX> bubbles = Local().PlayerZone()->Owner().GetInChildren<ZoneShapeVFX>();
    ASSERT_TRUE(bubbles && bubbles->IsPlaying());
    const Ref<Mesh> before = bubbles->CurrentMesh();
    // The strip starts at y = 11, one unit below the zone's upper edge at 12, so it overlaps the
    // square and makes it grow.
    Local().DrawGivenShape(std::vector<Vector2>{{-12.f, 11.f}, {12.f, 11.f}, {12.f, 16.f}, {-12.f, 16.f}},
                           {.ShowFlyingText = false, .KillPlayersInsideCreatedZone = false});
    _game->Wait(0.2f);
    EXPECT_NE(bubbles->CurrentMesh(), before) << "the bubbles follow the grown zone";

    // When the mud dries the rival bounces back up, whole again.
    host.PowerController()->Activate(false);
    _game->Wait(0.2f);
    EXPECT_NEAR(bot->GetSkinView()->Owner().LocalPosition().z, 0.f, 0.01f);
    EXPECT_FALSE(health->HasListeners());
    EXPECT_NEAR(health->Health(), 1.f, 1e-4f);
    EXPECT_FALSE(health->HealthBarView()->IsShown());

    Fire(host);
    // The rival was healed in between, so the full 100 points are needed again; 110 leaves a
    // margin, 11 seconds at 10 per second.
    _game->Wait(110.f / dps);
    EXPECT_TRUE(bot->IsDead());
    EXPECT_EQ(bot->GetDeathReason(), DeathReason::muddy_terrain_power);
}

TEST_F(PaintPowersJourney, ViscosityThickensTheZoneForRivalsAlone) {
    StartEmptyMatch({0.f, 0.f});
    CharacterController& host = GivePowers("cubby_char", {PowerType::TerritoryViscosity});
    const Handle<TerritoryViscosityPower> viscosity = FindPower<TerritoryViscosityPower>(host);
    ASSERT_TRUE(viscosity);
    const Ref<Material> plain = Local().PlayerZone()->ZoneRenderer()->GetMaterial();
    const Handle<Player> bot = StandRivalInLargeZone();
    // Speed and material are taken before firing, as the values that must come back when the power
    // ends.
    const float speed = bot->SpeedModel()->GetLinearSpeed();
    Fire(host);
    EXPECT_NE(Local().PlayerZone()->ZoneRenderer()->GetMaterial(), plain) << "the zone is dressed for the power";
    _game->Wait(0.1f);
    EXPECT_NE(bot->ViscosityEffectId(), -1);
    // The bot is held still, so the slowing is read from its speed model: a speed of 8 with a
    // viscosity of 2 would become 4.
    EXPECT_NEAR(bot->SpeedModel()->GetLinearSpeed(), speed / viscosity->Settings().Viscosity, 0.01f);
    EXPECT_EQ(Local().ViscosityEffectId(), -1);
    Look("viscous");
    host.PowerController()->Activate(false);
    // Checked without a wait: switching the power off must lift the effect within the same call.
    EXPECT_EQ(bot->ViscosityEffectId(), -1);
    EXPECT_NEAR(bot->SpeedModel()->GetLinearSpeed(), speed, 0.01f);
    EXPECT_EQ(Local().PlayerZone()->ZoneRenderer()->GetMaterial(), plain);
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// The shipped heroes, each with one of the paint powers.
std::string PaintHeroes() {
    Json characters = Json::Parse(Files::Read(Paths::Asset("config/characters.json")));
    constexpr int PaintTypes[] = {12, 14, 28, 8, 29};
    std::size_t next = 0;
    for (Json& hero : characters.Find("CharacterConfigs")->MutableItems()) {
        // The types are dealt out in turn and start over after the fifth: the heroes at index 0
        // and 5 both get the first one.
        hero.Set("pt", Json::MakeArray({Json(PaintTypes[next++ % std::size(PaintTypes)])}));
    }
    Json record;
    // The character list goes in as dumped text, a JSON string inside the record, not as a nested
    // object.
    record.Set("CharactersConfigJson", Json(characters.Dump()));
    Json overlay;
    overlay.Set("Corvel.CharacterPowers.Config.CharacterPowersConfig", std::move(record));
    return overlay.Dump();
}

TEST_F(PaintPowersJourney, BotsFirePaintPowersThroughAWholeMatchWithoutAFault) {
    Configure(PaintHeroes());
    Boot(7);
    CharactersDataModel::MarkPowersDiscovered();
    const auto characters = ServiceController::Get<CharactersManager>();
    ASSERT_TRUE(characters->EnsurePowersConfigurationLoaded());
    characters->SelectCharacter("squiddo_char");
    VandorStorage::SetInt("cp_tuto_screen", 1);
    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    // Counts samples, not firings: one bot power seen active in three successive seconds adds 3.
    // The check at the end needs no more than a single sighting.
    int activeBotPowers = 0;
    for (int second = 0; second < 90; ++second) {
        // A new heading each second: 0, 47, 94 and so on, with 376 wrapping to 16 at second 8. As
        // 47 and 360 share no factor, no heading repeats within the 90 seconds.
        _game->Steer(static_cast<float>((second * 47) % 360));
        _game->Wait(1.f);
        for (const Handle<Player>& player : Roster().Players()) {
            // Guards against empty player handles and against players without a character or a
            // power controller, which count as inactive.
            const Handle<CharacterController> host = player ? player->GetCharacterController() : nullptr;
            const bool active = host && host->PowerController() && host->PowerController()->IsActive();
            activeBotPowers += active && !player->IsLocalPlayer() ? 1 : 0;
        }
        if (second == 45) {
            Look("midway");
        }
    }
    EXPECT_GT(activeBotPowers, 0) << "the bots fired their powers";
}

} // namespace
} // namespace Corvel
