/*
 * Starts and steers the game for the journeys. Settings and overlay files gather in the fixture
 * until `Launch` ends any former run and passes them to a new driver; `Boot`, `StartMatch` and
 * `StartEmptyMatch` build on it, each bringing the game to a further state. A wait that fails in
 * these steps throws, so no journey goes on in a half-loaded game. The accessors look their
 * service up at each call, so they follow a change of scene, but they need a game that has loaded.
 */
#include "journeys/MatchJourney.h"

#include "engine/behaviour/BehaviorTree.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "support/Shapes.h"

#include <unistd.h>

#include <fstream>

namespace Corvel {
namespace {

constexpr float StartRadius = 3.f;
// How near counts as there: a moving player would seldom hit a point exactly, and would circle it
// instead.
constexpr float ArrivalDistance = 0.8f;

// Throws because a GoogleTest `ASSERT` cannot be used in functions that return a value, such as
// `SpawnBot`, and would leave only the helper, not the test.
void Require(bool condition, const char* what) {
    if (!condition) {
        throw DriveError(what);
    }
}

} // namespace

MatchJourney::MatchJourney() {
    ConfigureVariant("home-first");
    // The round after a win has journeys of its own; in the others its clock runs out at once, with no video to offer.
    Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [0], "RvCountPerBonusGame": [0]}})");
}

MatchJourney::~MatchJourney() {
    // The game goes first, while its overlay files still exist; this also checks the errors of a
    // test that did not stop it itself.
    Stop();
    for (const std::filesystem::path& overlay : _overlays) {
        std::filesystem::remove(overlay);
    }
}

void MatchJourney::Configure(std::string_view overlayJson) {
    // The process id keeps tests that run side by side apart, and the index keeps the pieces of
    // one test apart.
    const std::string name = fmt::format("corvel-overlay-{}-{}.json", getpid(), _overlays.size());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a launch reads it.
    std::ofstream(_overlays.emplace_back(std::filesystem::temp_directory_path() / name)) << overlayJson;
}

void MatchJourney::Stop() {
    if (_game) {
        // The game is closed before the count is read, so errors logged on the way out count too.
        // The match is exact: with 4 errors at boot and 2 expected, the count must be 6.
        _game.reset();
        EXPECT_EQ(Log::ErrorCount(), _errorsAtBoot);
    }
}

void MatchJourney::ConfigureVariant(std::string_view name) {
    Configure(Files::Read(Paths::Asset(fmt::format("config/variants/{}.json", name))));
}

void MatchJourney::KeepBotsAway() {
    Configure(R"({"Corvel.Bots.BotProfiles.BotProfileConfig": {"MappingJson": {"target": [{"Id": "progressive_long",
        "Type": "ProgresseBasedPhase", "Phases": [{"PhaseThreshold": {"x": 0, "y": 1000},
        "Profiles": ["Passive", "Passive_Big_Loops"]}]}]}}})");
}

void MatchJourney::Look(std::string_view moment) {
    if (const char* gallery = std::getenv("CORVEL_GALLERY")) {
        const std::string_view test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name ends in "/" and its case, which is cut off. Its cases
        // therefore need different moments, or they would write the same picture.
        _game->Shot(std::filesystem::path(gallery) / fmt::format("{}-{}.png", test.substr(0, test.find('/')), moment));
    }
}

void MatchJourney::Launch(std::uint64_t seed) {
    // The former run is checked before the new baseline is taken, or its errors would be lost in
    // it.
    Stop();
    _errorsAtBoot = Log::ErrorCount();
    _game.emplace(DriveOptions{.data = _saveFolder,
                               .overlays = _overlays,
                               .cohort = _cohort,
                               .seed = seed,
                               .date = _date,
                               .size = _screenSize,
                               .tier = _tier});
}

void MatchJourney::Boot(std::uint64_t seed) {
    Launch(seed);
    const auto isReady = [] {
        // `TryGet`, as the service may not be there yet while the game loads.
        const auto match = ServiceController::TryGet<GameplayController>();
        return match && match->IsStarted() && Arena().IsReady();
    };
    Require(_game->WaitUntil(isReady), "The game did not load");
}

void MatchJourney::Play() {
    Match().Play();
    Require(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }), "The match did not start");
}

void MatchJourney::StartMatch(std::uint64_t seed) {
    Boot(seed);
    Play();
}

void MatchJourney::StartEmptyMatch(Vector2 playerPosition) {
    // Laid before the boot, which is when the overlays are handed over.
    Configure(R"({"SpawnBalanceConfig": {"IsEnabled": false}})");
    Boot(1);
    // The boot lets bots in after a delay, which must not run out once they have been shut out below.
    _game->Wait(GameplayController::BotSpawnDelay);
    Play();
    // New bots are shut out first, then pending spawns are dropped and those present removed, so
    // none can slip in between. They do not count as kills.
    Match().SetReadyToSpawnBots(false);
    Roster().ResetPlayersSpawning();
    Roster().KillBots(/*countAsKill=*/false);

    Player& player = Local();
    // The player is held while arena and zone are replaced, and let go at the end with its
    // steering already set.
    player.SetMovementEnabled(false, &Match());
    Arena().GenerateNewLevel(Shapes::Box(-ArenaHalfSide, -ArenaHalfSide, ArenaHalfSide, ArenaHalfSide));
    player.ResetStateForAutoRun(playerPosition);
    player.FaceDestinationForAutoRun(ToVector3(playerPosition) + Axis::Up);
    player.PlayerZone()->GenerateZoneMesh(ZoneShapePointUtils::GetStartCircle(playerPosition, StartRadius), false);
    Require(_game->WaitUntil([] { return Arena().IsReady(); }), "The arena was not rebuilt");
    Match().SetReadyToSpawnBots(false);
    _game->Steer(90.f);
    _game->Wait(0.1f);
    player.SetMovementEnabled(true, &Match());
}

Handle<Player> MatchJourney::SpawnBot(Vector2 position) {
    // Shared with the callback, since the spawn is not awaited and may still call back after this
    // function has thrown.
    const auto spawned = std::make_shared<Handle<Player>>();
    const auto removeBrain = [spawned](const Handle<Player>& bot) {
        bot->SetGameplayAIController(nullptr);
        bot->GetBehaviorTree()->SetEnabled(false);
        bot->FaceDestinationForAutoRun({});
        *spawned = bot;
    };
    Local().SetMovementEnabled(false, &Match());
    // Unlike an ordinary spawn, this one takes the place however near the player it is.
    Roster()
        .AutoSpawnBot({.IsBot = true, .ForceSpawnPosition = position, .SpawnCallback = removeBrain}, /*seed=*/1, {})
        .Forget();
    Require(_game->WaitUntil([spawned] { return *spawned && (*spawned)->IsStarted(); }), "The bot did not spawn");
    // Movement is switched on whatever it was before, so a journey that wants the player at rest
    // must hold it again.
    Local().SetMovementEnabled(true, &Match());
    return *spawned;
}

bool MatchJourney::DriveThrough(std::initializer_list<Vector2> points) {
    const Handle<Player> player = Local();
    const auto isAlive = [&] { return player && !player->IsDead(); };
    return std::ranges::all_of(points, [&](Vector2 point) {
        // The condition of the wait also does the steering: each check turns the player towards
        // the point from where it now is. A death ends the wait at once, and the check after it
        // tells that from an arrival.
        const auto steerUntilThere = [&] {
            if (!isAlive() || Distance(point, player->Position2D()) < ArrivalDistance) {
                return true;
            }
            _game->Steer(Heading(point - player->Position2D()));
            return false;
        };
        return _game->WaitUntil(steerUntilThere) && isAlive();
    });
}

Player& MatchJourney::Local() {
    return *Roster().MainPlayer();
}

GameplayController& MatchJourney::Match() {
    return *ServiceController::Get<GameplayController>();
}

ZoneManager& MatchJourney::Roster() {
    return *ServiceController::Get<ZoneManager>();
}

PlaygroundView& MatchJourney::Arena() {
    return *ServiceController::Get<PlaygroundView>();
}

CollisionPathJourney::CollisionPathJourney() {
    // Doubled braces are literal ones to fmt, and a bool prints as true or false, which is valid
    // JSON.
    Configure(fmt::format(R"({{"Corvel.CollisionSystem.CustomCollisionConfig": {{"IsEnabled": {}}}}})", GetParam()));
}

} // namespace Corvel
