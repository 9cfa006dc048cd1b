/*
 * Brings bots and the local player into a running match. Bot requests wait out their delay, then
 * join a queue that a single worker empties one at a time, while the local player's request skips
 * the queue and starts loading at once. Both paths load the looks first, then settle a place, fill
 * a zone shell, bind a player to it, register that player and announce it last. The pending count
 * covers a bot request from before its delay until it is cancelled, cleared from the queue or
 * finished by the worker. Automated bots bypass the queue, the count and the place search.
 */
#include "gameplay/territory/zonemanager/PlayerSpawner.h"

#include "core/logging/VandorLogger.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/profiles/BotProfileModel.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/config/ShorterGameplayConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/pools/GameplayPools.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "meta/world/ProfileController.h"
#include "qa/autorun/AutoRunController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

// Stencil 1 belongs to the local player's zone, so bots share 2 to 31, which is 30 ids.
constexpr int LocalStencilId = 1;
constexpr int LastStencilId = 31;
constexpr float MinZoneArea = 0.0001f;
constexpr int BigSizeLevel = 4;
constexpr float BigStartChance = 0.1f;
constexpr int LocalSearches = 11;
constexpr float LocalMinDistance = 20.f;
/// In radii of the start zone.
constexpr float TutorialClearance = 5.f;
constexpr float SuppressRandomAiDelay = 0.1f;

const GameplayConfig& Rules() {
    return FeatureManager::Configuration().Gameplay.Config();
}

// With a respawn chance of 0.7, a draw of 0.8 skips the spawn and a draw of 0.6 lets it through.
// Requests that don't use the chance never draw.
bool IsSkippedByChance(const SpawnPlayerModel& model) {
    const ShorterGameplayConfig& shorter = FeatureManager::Configuration().ShorterGameplay.Config();
    return model.UseSpawnChance && Random::Value() > shorter.ChanceToRespawn && shorter.LessRespawn &&
           RunningMatch::IsInGame();
}

bool TookStartVideo() {
    const Handle<GameplayController> match = RunningMatch::Offline();
    return match && match->TookStartRV();
}

/// A forced outline moves along when the search settles elsewhere than it was asked to.
std::vector<Vector2> BuildSpawnZonePoints(const SpawnPlayerModel& model, Vector2 position, float radius) {
    // Without a forced outline the zone starts as a circle around the place found.
    if (model.ForceZonePoints.empty()) {
        return ZoneShapePointUtils::GetStartCircle(position, radius);
    }
    std::vector<Vector2> points = model.ForceZonePoints;
    // An outline forced at (10, 0) whose search settles on (12, 3) moves by (2, 3). With no forced
    // position the offset is zero and the points are used as they stand.
    const Vector2 offset = position - model.ForceSpawnPosition.value_or(position);
    for (Vector2& point : points) {
        point += offset;
    }
    return points;
}

// The provider's mapping is used only while the tutorial, adaptive difficulty or difficulty tuning
// asks for it; otherwise the brain gets an empty one.
PhasesMapping GetBotPhasesMapping() {
    const auto provider = ServiceController::TryGet<BotProfileProvider>();
    const auto tutorial = ServiceController::TryGet<TutorialBotsManager>();
    const bool isMapped = (tutorial && tutorial->IsActive()) ||
                          FeatureManager::Configuration().AdaptiveDifficultyConfig.IsEnabled() ||
                          DifficultyTuningSystemController::ShouldDtsControlMappings();
    return provider && isMapped ? provider->GetCurrentMapping() : PhasesMapping{};
}

// Returns null when the template holds no brain. The spawn goes on in that case, so callers must
// check before using the result.
Handle<GameplayAIController> InitializeGameplayAIController(Player& player, PhasesMapping phasesMapping) {
    const Handle<GameplayAIController> brain = player.Owner().Get<GameplayAIController>();
    if (!brain) {
        VandorLogger::LogError("The player's template has no GameplayAIController", LogCategory::Bots);
        return nullptr;
    }
    player.SetGameplayAIController(brain);
    brain->SetEnabled(true);
    brain->Initialize(player, std::move(phasesMapping));
    return brain;
}

// Falls back to building when the pool service is absent as well as when the pool has nothing to
// give. The build function must return an object, as its result is dereferenced unchecked.
template <class Pool>
auto& TakeOrBuild(Node& container, auto build) {
    const auto pool = ServiceController::TryGet<Pool>();
    if (const auto shell = pool ? pool->Get() : nullptr) {
        shell->Owner().SetParent(container, /*keepWorldPose=*/false);
        return *shell;
    }
    return *build(container);
}

} // namespace

// Returns without waiting for the spawn: both tasks are detached, so callers learn of the outcome
// through the callbacks in the request.
void PlayerSpawner::Spawn(Request request) {
    if (request.Model.IsBot) {
        DelayThenQueueBotSpawn(std::move(request), MainToken()).Forget();
    } else {
        SpawnLocalPlayerDelayed(std::move(request), MainToken()).Forget();
    }
}

void PlayerSpawner::Reset() {
    ClearQueuedBotSpawns();
    InitMainTokenSource();
}

void PlayerSpawner::ClearQueuedBotSpawns() {
    // Each request still in the queue holds one pending count, which is given back here. The
    // request the worker is busy with has already left the queue and gives back its own count when
    // it ends.
    _pendingPlayers -= static_cast<int>(_botSpawnQueue.size());
    _botSpawnQueue.clear();
}

// Bots

Task<> PlayerSpawner::DelayThenQueueBotSpawn(Request request, CancellationToken token) {
    // Counted before the delay, so that a bot still waiting to be queued is already pending.
    ++_pendingPlayers;
    if (request.Model.UseSpawnDelay) {
        const int seconds = request.Model.SpawnDelaySecondsOverride.value_or(_match->SecondsSpawnDelay);
        // A cancelled delay must not throw here, or the check below would never give the count
        // back.
        co_await Delay(static_cast<float>(seconds), token).SuppressCancellation();
    }
    if (token.IsCancelled()) {
        --_pendingPlayers;
        co_return;
    }
    _botSpawnQueue.push_back(std::move(request));
    // At most one worker runs. A request that arrives while it is busy is picked up by the same
    // loop.
    if (!_botSpawnWorkerRunning) {
        RunBotSpawnWorker().Forget();
    }
}

Task<> PlayerSpawner::RunBotSpawnWorker() {
    _botSpawnWorkerRunning = true;
    while (!_botSpawnQueue.empty()) {
        Request request = std::move(_botSpawnQueue.front());
        _botSpawnQueue.pop_front();
        // One bot's failure is logged and the loop goes on, so the rest of the queue still spawns
        // and the count drops whatever the outcome.
        try {
            // The token is fetched anew for each request, so a later request runs under the token
            // current at its turn.
            co_await SpawnBotDelayed(std::move(request), MainToken()).SuppressCancellation();
        } catch (const std::exception& failure) {
            VandorLogger::LogError(fmt::format("Bot spawn worker failed: {}", failure.what()), LogCategory::Bots);
        }
        --_pendingPlayers;
    }
    _botSpawnWorkerRunning = false;
}

Task<> PlayerSpawner::SpawnBotDelayed(Request request, CancellationToken token) {
    co_await WaitUntil([this] { return _match->CanSpawnBots(); }, token);
    // The chance is drawn only once the match accepts bots. A skipped request ends here without
    // its failure callback.
    if (IsSkippedByChance(request.Model)) {
        co_return;
    }

    bool isSpawned = false;
    // The exception is held back so that the reserved skin is released and the failure callback
    // runs first; then it is passed on to the worker. A cancellation thrown inside the attempt
    // takes the same route.
    std::exception_ptr thrown;
    try {
        isSpawned = co_await TrySpawnBot(request, token);
    } catch (...) {
        thrown = std::current_exception();
    }
    _reservedSkin.Reset();
    if (!isSpawned && request.Model.SpawnFailedCallback && !IsDisposed()) {
        request.Model.SpawnFailedCallback();
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
    // Waiting here holds up the worker, so the next bot in the queue starts in a later frame.
    if (isSpawned && ZoneManager::SpreadBotInitAcrossFrames) {
        co_await NextFrame(token);
    }
}

// Gives false when there is no skin, no valid skin config, no free place or no usable zone mesh.
// The zone is created only after the first three have passed, so only the last has anything to
// take down.
Task<bool> PlayerSpawner::TrySpawnBot(Request request, CancellationToken token) {
    Looks looks{SkinPicker::ForBot(*_match, request.Model), {}, {}};
    const Handle<SkinModel> skin = looks.Who.Skin;
    if (!skin) {
        VandorLogger::LogWarning("Spawn bot aborted: null skin model", LogCategory::Gameplay);
        co_return false;
    }
    // Stays reserved through the loading waits below; SpawnBotDelayed releases it on success and
    // failure alike.
    _reservedSkin = skin;
    looks.Lease = co_await _skinViewConfigsProvider->LoadConfig(skin, looks.OutfitId, token);
    if (ZoneManager::SpreadBotInitAcrossFrames) {
        co_await NextFrame(token);
    }
    // A cancellation that came during the waits ends the attempt here, before anything has been
    // put into the match.
    token.ThrowIfCancelled();
    if (!looks.Lease.IsValid()) {
        VandorLogger::LogWarning(
            fmt::format("Trying to spawn bot with null skinViewConfig, id={}, outfitId=", skin->Id()),
            LogCategory::Gameplay);
        co_return false;
    }

    // No wait from here on, so that the place is still free when it is taken.
    const float radius = Rules().ZoneStartRadius * request.Model.StartZoneSizeMultiplier;
    const auto place =
        BotSpawnSearch::ResolveBotSpawnPosition(*_match, *_playgroundView, request.Model, radius, _coast);
    if (!place) {
        co_return false;
    }
    Zone& zone = CreateBotZone(place->Position, BuildSpawnZonePoints(request.Model, place->Position, radius));
    if (zone.MeshArea() <= MinZoneArea) {
        VandorLogger::LogWarning(
            fmt::format("Spawn bot aborted: invalid zone mesh area={:.6f}, id={}", zone.MeshArea(), skin->Id()),
            LogCategory::Gameplay);
        // Read before the zone is handed back, because the shell may not be touched after that and
        // the container is found by this id.
        const int ownerId = zone.OwnerID();
        ZoneManager::ReturnZoneOrDestroy(zone);
        _containers->DestroyContainer(ContainerEnum::Player, ownerId);
        co_return false;
    }
    CompleteBotSpawn(AcquirePlayer(zone, std::move(looks), /*initialSizeLevel=*/1), request,
                     place->ShouldCutZonesAfterSpawn, /*isAutomated=*/false);
    co_return true;
}

// Takes the forced position without testing it for room. Every standard exception ends in the log,
// so neither a failed load nor a missing position reaches the caller.
Task<> PlayerSpawner::AutoSpawnBot(Request request, int seed, CancellationToken token) {
    try {
        const SpawnPlayerModel& model = request.Model;
        const Handle<SkinModel> skin =
            model.Skin ? Handle<SkinModel>(model.Skin) : SkinPicker::GetDeterministicBotSkin(seed);
        Looks looks{{nullptr, skin}, {}, {}};
        looks.Lease = co_await _skinViewConfigsProvider->LoadConfig(skin, looks.OutfitId, token);
        if (!looks.Lease.IsValid()) {
            VandorLogger::LogError(
                fmt::format("Skin config was not found for AutoSpawn (seed={}, skinId={})", seed, skin->Id()),
                LogCategory::AutoRun);
            co_return;
        }
        // Throws when the request has no forced position; the handler below logs it.
        const Vector2 center = model.ForceSpawnPosition.value();
        const float radius = Rules().ZoneStartRadius * model.StartZoneSizeMultiplier;
        Zone& zone = CreateBotZone(center, ZoneShapePointUtils::GetStartCircle(center, radius));
        CompleteBotSpawn(AcquirePlayer(zone, std::move(looks), /*initialSizeLevel=*/1), request,
                         /*shouldCutZones=*/false, /*isAutomated=*/true);
    } catch (const std::exception& failure) {
        VandorLogger::LogError(fmt::format("AutoSpawnBot failed (seed={}): {}", seed, failure.what()),
                               LogCategory::AutoRun);
    }
}

Zone& PlayerSpawner::CreateBotZone(Vector2 center, PointSpan points) {
    // The counter moves on even if the spawn is dropped later, so a dropped bot's id is not handed
    // to the next one.
    Zone& zone = AcquireZoneShell(_idCounter++);
    zone.StencilID = GetFreeStencilID();
    // With 2 to 31 all taken the bot still spawns, carrying its owner id as stencil.
    if (zone.StencilID < 0) {
        VandorLogger::LogError("ERROR, rendering only supports 31 bots, visuals will break");
        zone.StencilID = zone.OwnerID();
    }
    zone.Offset = center;
    zone.Init(points);
    return zone;
}

int PlayerSpawner::GetFreeStencilID() const {
    const std::vector<Handle<Zone>> zones = _zonesManager->Zones();
    for (int id = LocalStencilId + 1; id <= LastStencilId; ++id) {
        // The lowest id that no listed zone uses wins: with 2, 3 and 5 taken, the answer is 4.
        if (std::ranges::none_of(zones, [id](const Handle<Zone>& zone) { return zone->StencilID == id; })) {
            return id;
        }
    }
    return -1;
}

// The order matters to listeners: the bot is registered, has its ground cut out of its neighbours
// where they overlap, and has its brain running before it is announced.
void PlayerSpawner::CompleteBotSpawn(Player& bot, const Request& request, bool shouldCutZones, bool isAutomated) {
    bot.BeginBotLease();
    _match->RegisterPlayer(bot);
    if (shouldCutZones) {
        _zonesManager->CutZones(*bot.PlayerZone());
    }
    // The draw comes last, so it is made only for bots that may start big; about one in ten of
    // those gets size level 4.
    if (!isAutomated && request.Model.UseChanceForBiggerStartSize &&
        FeatureManager::Configuration().EnableStartPowerups.IsEnabled() && Random::Value() <= BigStartChance) {
        bot.SetInitialSizeLevel(BigSizeLevel);
    }
    // An automated bot gets an empty mapping and then the default auto-run profile, whatever the
    // tuning features say.
    const auto brain = InitializeGameplayAIController(bot, isAutomated ? PhasesMapping{} : GetBotPhasesMapping());
    if (brain && isAutomated) {
        brain->ApplyProfile(BotProfileModel::CreateDefault(BotProfileModel::AIType::AutoRunDefault));
    }
    bot.CompleteBotLease();
    Announce(bot, request);
}

// The local player

Task<> PlayerSpawner::SpawnLocalPlayerDelayed(Request request, CancellationToken token) {
    Looks looks{SkinPicker::ForLocalPlayer(), {}, {}};
    looks.OutfitId = looks.Who.Skin->GetOutfitId();
    // This is the method's only wait. The place is chosen after it, so nothing else can take the
    // ground between the choice and the zone's creation.
    looks.Lease = co_await _skinViewConfigsProvider->LoadConfig(looks.Who.Skin, looks.OutfitId, token);

    const float radius = (TookStartVideo() ? Rules().StartBiggerZoneStartRadius : Rules().ZoneStartRadius) *
                         request.Model.StartZoneSizeMultiplier;
    const std::optional<Vector2> center = FindLocalPosition(request.Model, radius);
    // With no room found, this attempt ends and SuppressRandomAI starts a new one after removing a
    // rival.
    if (!center) {
        SuppressRandomAI(std::move(request), token).Forget();
        co_return;
    }

    const Handle<Player> player = _match->MainPlayer();
    // On a respawn the old zone is taken down before the new shell is acquired, since both go by
    // the same local owner id. A zone no longer marked as the player's is left alone.
    if (const Handle<Zone> old = player ? player->PlayerZone() : nullptr; old && old->IsPlayer) {
        old->Die();
        ZoneManager::ReturnZoneOrDestroy(old);
    }
    Zone& zone = AcquireZoneShell(Player::LocalOwnerId);
    zone.StencilID = LocalStencilId;
    zone.Offset = *center;
    // Must be set before CreateLocalPlayer: AcquirePlayer reads it to choose between the player's
    // profile and a bot's, and to stay out of the bots' pool.
    zone.IsPlayer = true;
    zone.Init(ZoneShapePointUtils::GetStartCircle(*center, radius));
    // A player kept from an earlier life only gets the new zone and is revived. Registering and
    // announcing happen on the first spawn alone.
    if (player) {
        player->InitZone(zone);
        player->FallbackSpawn();
    } else {
        CreateLocalPlayer(zone, std::move(looks), request);
    }
}

// The tutorial's place comes first, then the forced one, then a random search. An empty result
// means that all the searches failed.
std::optional<Vector2> PlayerSpawner::FindLocalPosition(const SpawnPlayerModel& model, float radius) {
    const auto tutorial = ServiceController::TryGet<TutorialBotsManager>();
    // The tutorial's place was chosen for the first country, and may be in the sea around another.
    if (tutorial && tutorial->IsTutorialInUsa() && !_playgroundView->IsChapterMode() &&
        _playgroundView->IsPositionInside(tutorial->GetPlayerSpawnPosition())) {
        const Vector2 center = tutorial->GetPlayerSpawnPosition();
        // Clears five start radii around the place: for a radius of 2, everything within 10 units.
        _match->CleanSafeZone(center, TutorialClearance * radius);
        return center;
    }
    // A place chosen clear may have come in reach of a rival's loop while the player's looks loaded: it is looked at
    // again as the player lands.
    if (model.ForceSpawnPosition &&
        (model.RequiresForcedSpawnSafetyClear || _match->IsInReachOfOpenTrail(*model.ForceSpawnPosition, radius))) {
        _match->ClearAreaForForcedSpawn(*model.ForceSpawnPosition, radius);
    }
    std::optional<Vector2> center = model.ForceSpawnPosition;
    const float safeZoneRadius = model.IgnoreSafeZone ? 0.f : Rules().SafeZoneRadius;
    // A forced position skips the loop. Otherwise up to 11 searches are made, each asking for the
    // same distances, so a retry helps only by looking elsewhere.
    for (int i = 0; i < LocalSearches && !center; ++i) {
        center = _match->GetAvailablePosition(radius, safeZoneRadius, LocalMinDistance);
    }
    return center;
}

void PlayerSpawner::CreateLocalPlayer(Zone& zone, Looks looks, const Request& request) {
    // Read once, because the flag is cleared below. The caller has already used it for the larger
    // radius, so clearing it any earlier would shrink the zone.
    const bool startsBig = TookStartVideo();
    Player& player = AcquirePlayer(zone, std::move(looks), startsBig ? BigSizeLevel : 1);
    _match->RegisterPlayer(player);
    _match->SetMainPlayer(player);
    if (startsBig) {
        // The match needs no check here: startsBig is true only if there is one.
        RunningMatch::Offline()->SetStartRV(false);
    }
    // During an auto run the local player is steered by a brain as well, with an empty mapping.
    if (const auto autoRun = ServiceController::TryGet<AutoRunController>(); autoRun && autoRun->AutoRunActive()) {
        InitializeGameplayAIController(player, {});
    }
    Announce(player, request);
    _match->MainPlayerInGameDuration = 0.f;
}

// Makes room by killing the first living AI owner in the zone list, then tries again without the
// safe zone. Each failed retry comes back here, so one rival falls per round until a place is
// found or the token is cancelled.
Task<> PlayerSpawner::SuppressRandomAI(Request request, CancellationToken token) {
    for (const Handle<Zone>& zone : _zonesManager->Zones()) {
        const Handle<Player> owner = zone->OwnerPlayer();
        if (owner && owner->IsAI() && !owner->IsDead()) {
            owner->Die({});
            break;
        }
    }
    // Cancellation is not suppressed here, so it throws and ends the chain of retries.
    co_await Delay(SuppressRandomAiDelay, token);
    request.Model.IgnoreSafeZone = true;
    SpawnLocalPlayerDelayed(std::move(request), token).Forget();
}

// Both

Zone& PlayerSpawner::AcquireZoneShell(int ownerId) {
    // The container is looked up by owner id, and AcquirePlayer uses the id set on the shell to
    // put the player into the same one.
    Zone& zone = TakeOrBuild<ZonesPool>(_containers->GetContainer(ContainerEnum::Player, ownerId), Zone::Build);
    zone.SetOwnerID(ownerId);
    return zone;
}

Player& PlayerSpawner::AcquirePlayer(Zone& zone, Looks looks, int initialSizeLevel) {
    Node& container = _containers->GetContainer(ContainerEnum::Player, zone.OwnerID());
    // The local player is always built anew; only bots come from a pool.
    Player& player = zone.IsPlayer ? *Player::Build(container) : TakeOrBuild<BotsPool>(container, Player::Build);
    // Automated bots bring no character and skip this step.
    if (looks.Who.Character) {
        player.InitCharacterModel(std::move(looks.Who.Character));
    }
    // The zone is bound before Init on every path, pooled or newly built.
    player.InitZone(zone);
    const auto profiles = ServiceController::Get<ProfileController>();
    player.Init(zone.IsPlayer ? profiles->GetPlayerProfileModel() : profiles->GetBotProfileModel(), looks.Who.Skin,
                std::move(looks.Lease), std::move(looks.OutfitId), initialSizeLevel);
    return player;
}

// The request's own listener hears first, then the match's, then the model's callback. The player
// must be registered and fully set up by now, as these may use it at once.
void PlayerSpawner::Announce(Player& player, const Request& request) {
    if (request.OnPlayerSpawn) {
        request.OnPlayerSpawn(player);
    }
    _match->PlayerSpawn.Raise(player);
    if (request.Model.SpawnCallback) {
        request.Model.SpawnCallback(player);
    }
}

} // namespace Corvel
