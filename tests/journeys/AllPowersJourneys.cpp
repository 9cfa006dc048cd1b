/*
 * Runs every power type in the range through a real match, once on the local player and once on a
 * bot. The setup builds the same scene each time: a player standing still at the centre of its
 * zone, with two rivals halted inside it. Each test then calls Give, which puts the type into the
 * shared debug powers and rebuilds the character, and Fire, which charges and activates it. The
 * player's test goes on to check effects on the rivals or on a tower, for the types that have one
 * listed. The debug settings are static and outlive a test, so the teardown clears them.
 */
#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/health/CharactersHealthBarManager.h"
#include "characters/model/CharactersDataModel.h"
#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/HeroPowers.h"
#include "journeys/MatchJourney.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/core/PowersController.h"
#include "powers/vision/TowerRadarPower.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace Corvel {
namespace {

// Both ends are included. The range walks the integers between them, so the enum must have no gaps
// there, and a type added after LastType is not run until this constant moves.
constexpr int FirstType = static_cast<int>(PowerType::CoinDrop);
constexpr int LastType = static_cast<int>(PowerType::Inferno);

/// Under the overlay that adds the powers no hero carries, each of the 43 types given through the debug powers, as
/// a tester gives them, and fired in a match with rivals about.
class AllPowersJourney : public MatchJourney, public testing::WithParamInterface<int> {
protected:
    static PowerType Type() { return static_cast<PowerType>(GetParam()); }

    void SetUp() override {
        ConfigureVariant("all-powers");
        StartEmptyMatch({0.f, 0.f});
        Local().SetMovementEnabled(false, &Arena());
        CharactersDataModel::MarkPowersDiscovered();
        // A fatal failure here keeps GoogleTest from running the test body, so the tests can take
        // the configuration as loaded.
        ASSERT_TRUE(ServiceController::Get<CharactersManager>()->EnsurePowersConfigurationLoaded());
        // A zone to stand in, and rivals near it, for the powers that act on territory and on players.
        Local().DrawGivenShape(std::vector<Vector2>{{-10.f, -10.f}, {10.f, -10.f}, {10.f, 10.f}, {-10.f, 10.f}},
                               {.ShowFlyingText = false, .KillPlayersInsideCreatedZone = false});
        // The rivals start about 16 units out and walk in. The zone reaches 10 units from the
        // centre along each axis, so within 7 units they are inside it from whichever side they
        // come, and halting them there keeps them in reach of the power.
        for (const Vector2 from : {Vector2{16.f, 0.f}, Vector2{-16.f, 4.f}}) {
            const Handle<Player> bot = SpawnBot(from);
            ASSERT_TRUE(_game->WaitUntil([&] { return glm::length(bot->Position2D()) < 7.f; }));
            bot->SetMovementEnabled(false, bot.Get());
        }
    }

    // Without this, the next test would start with the last type still set, and with bots still
    // chosen for debug powers after the bot test.
    void TearDown() override {
        CharactersManager::DebugPowers() = {};
        CharactersManager::DebugPowersForBots() = false;
    }

    /// `player` as cubby, with the debug power in place of its own.
    static Handle<CharacterController> Give(Player& player) {
        auto characters = ServiceController::Get<CharactersManager>();
        // Must be set before SetupCharacterPowers, which builds the powers. The three None slots
        // are why the tests expect exactly one active power.
        CharactersManager::DebugPowers() = {Type(), PowerType::None, PowerType::None, PowerType::None};
        player.SetupCharacterPowers(Ref<ICharacterModel>(characters->GetCharacterById("cubby_char")));
        return player.GetCharacterController();
    }

    /// Fills the gauge and fires; true when the host switched its powers on.
    bool Fire(CharacterController& host) {
        // The subscription is never removed, so the handler shares ownership of the flag and can
        // still run after this method returns. The flag only ever turns on: a power that fires and
        // ends within these frames still counts as fired.
        const auto activated = std::make_shared<bool>(false);
        host.PowerController()->PowersActivated.Subscribe([activated](bool isActive) { *activated |= isActive; });
        host.ChargePowersInstantly();
        _game->Wait(Driver::FrameSeconds);
        host.PowerController()->Activate(true);
        _game->Wait(Driver::FrameSeconds);
        return *activated;
    }

    /// A pump tower, which the tower radar points at and the object magnet pulls.
    Handle<Spawnable> PlaceTower(Vector2 at) {
        const auto spawns = ServiceController::Get<SpawnManager>();
        // Spawning is asynchronous, so the list is read after a short wait. The newest object is
        // taken as the tower, and the result is null when nothing has spawned, which the caller
        // has to check.
        spawns->SpawnAtPositionAsync(std::string(SpawnManager::PumpTowerId), at, {}).Forget();
        _game->Wait(0.1f);
        return spawns->SpawnedObjects().empty() ? nullptr : spawns->SpawnedObjects().back();
    }

    /// The rivals standing about, which the setup placed.
    static std::vector<Handle<Player>> Rivals() {
        std::vector<Handle<Player>> rivals;
        for (const Handle<Player>& player : Roster().Players()) {
            // Dead rivals stay in the list, since ARivalIsHurt counts a death as harm.
            if (player && !player->IsLocalPlayer()) {
                rivals.push_back(player);
            }
        }
        return rivals;
    }

    /// True when some rival has lost health to a power, or has died.
    static bool ARivalIsHurt() {
        const auto bars = ServiceController::Get<CharactersHealthBarManager>();
        return std::ranges::any_of(Rivals(), [&](const Handle<Player>& rival) {
            const CharacterHealthController* health = bars->FindController(*rival);
            // Full health is 1. A living rival without a health controller counts as unhurt.
            return rival->IsDead() || (health && health->Health() < 1.f);
        });
    }

    /// True when some rival moves slower than it would.
    static bool ARivalIsSlowed() {
        return std::ranges::any_of(Rivals(), [](const Handle<Player>& rival) {
            // The margin below 1 keeps rounding from passing for a slowdown.
            return rival->SpeedModel() && rival->SpeedModel()->LinearMultiplier() < 0.99f;
        });
    }

    void Shoot() {
        // Pictures are taken only when the variable names a folder. The number is padded to two
        // digits, so the files sort in the order of the enum.
        if (const char* gallery = std::getenv("CORVEL_GALLERY")) {
            _game->Shot(std::filesystem::path(gallery) /
                        fmt::format("power-{:02}-{}.png", GetParam(), Enum::Name(Type())));
        }
    }
};

TEST_P(AllPowersJourney, TheDebugPowersGiveItToThePlayerFromTheOverlaysRanksAndItFires) {
    const Handle<CharacterController> host = Give(Local());
    ASSERT_TRUE(host && host->PowerController());
    ASSERT_EQ(host->PowerController()->ActivePowers().size(), 1u) << Enum::Name(Type()) << " was not built";
    EXPECT_TRUE(PowersConfiguration::FindSettings(Type(), 0) && PowersConfiguration::FindView(Type()))
        << "its ranks and view come from the configuration";
    const bool needsPickup = Type() == PowerType::ObjectMagnet || Type() == PowerType::TowerRadar;
    // The tower stands 1.5 units beyond the zone's edge at y = 10, and has to be there before the
    // power fires.
    const Handle<Spawnable> tower = needsPickup ? PlaceTower({0.f, 11.5f}) : nullptr;
    ASSERT_TRUE(!needsPickup || tower);
    EXPECT_TRUE(Fire(*host)) << Enum::Name(Type()) << " did not fire";
    _game->Wait(0.5f);
    Shoot();
    using enum PowerType;
    // Types in neither set, and without a check of their own below, only have to be built and
    // fire.
    const std::set<PowerType> hurting{ElectricTerrain, MuddyTerrain, ElectricField, StaticElectricField};
    const std::set<PowerType> slowing{TerritoryViscosity, FreezingField, FreezingStaticField, FrozenWave, TeslaTower};
    if (hurting.contains(Type())) {
        EXPECT_TRUE(ARivalIsHurt()) << "a rival inside loses health, and its bar shows it";
    }
    if (slowing.contains(Type())) {
        EXPECT_TRUE(ARivalIsSlowed()) << "a rival inside is slowed";
    }
    if (Type() == PowerType::ObjectMagnet) {
        // From 11.5 units out, the tower must have come at least 2.5 closer to the player at the
        // centre.
        EXPECT_LT(glm::length(tower->Owner().Position2D()), 9.f) << "the magnet draws the tower in";
    }
    if (Type() == PowerType::TowerRadar) {
        const Handle<TowerRadarPower> radar = FindPower<TowerRadarPower>(*host);
        ASSERT_TRUE(radar);
        EXPECT_TRUE(radar->FollowerOf(*tower)) << "a pointer follows the tower";
    }
    // Lets the power run on, so that a crash later in its course still falls in this type's test.
    _game->Wait(2.f);
}

TEST_P(AllPowersJourney, TheDebugPowersGiveItToABotInstead) {
    CharactersManager::DebugPowersForBots() = true;
    Handle<Player> bot;
    for (const Handle<Player>& player : Roster().Players()) {
        // Keeps the last living bot found; the handle stays null if there is none, which the
        // assertion below catches.
        bot = player && !player->IsLocalPlayer() && !player->IsDead() ? player : bot;
    }
    ASSERT_TRUE(bot);
    const Handle<CharacterController> host = Give(*bot);
    ASSERT_TRUE(host && host->PowerController());
    ASSERT_EQ(host->PowerController()->ActivePowers().size(), 1u);
    EXPECT_TRUE(Fire(*host));
    _game->Wait(1.f);
}

// testing::Range leaves out its end, hence the + 1.
INSTANTIATE_TEST_SUITE_P(EveryType, AllPowersJourney, testing::Range(FirstType, LastType + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so two enumerators must not share a name.
                             return Enum::Name(static_cast<PowerType>(info.param));
                         });

} // namespace
} // namespace Corvel
