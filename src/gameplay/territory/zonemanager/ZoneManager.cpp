/*
 * Keeps the list of players in the match, ranked by share, and drives what depends on it:
 * despawning, pooling, bot counts and path graph updates. Players enter through `RegisterPlayer`
 * and leave through `FinalizeBotDespawn`; both re-sort the list, so a rank is simply a position in
 * it. Spawning is handed to `PlayerSpawner`, whose pending count and reserved skin are read back
 * here. Game start and finish events, arena rebuilds and skin changes adjust the shared state
 * between updates.
 */
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include "core/signals/EventBus.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/render/Frustum.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"
#include "gameplay/arena/tutorial/TutorialBotsManager.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/controllers/LimitBotsConfig.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/pools/GameplayPools.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/zonemanager/PlayerSpawner.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zones/Zone.h"
#include "meta/world/CountryShapesController.h"
#include "meta/world/WorldController.h"
#include "skins/SkinController.h"
#include "skins/view/SkinView.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float TutorialRespawnClearance = 15.f;

// A null handle counts as not living, so list entries can be passed in unchecked.
bool IsLiving(const Handle<Player>& player) {
    return player && !player->IsDead();
}

bool IsLivingBot(const Handle<Player>& player) {
    return IsLiving(player) && player->IsAI();
}

} // namespace

ZoneManager::ZoneManager() : _spawner(MakeRef<PlayerSpawner>(*this)) {}

void ZoneManager::OnServiceInitialize() {
    _isInitialized = true;
    // Drops any spawn requested before the service was initialized.
    _spawner->Reset();
    EventBus::GameStartedAllModes.Subscribe(this, &ZoneManager::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &ZoneManager::OnGameFinished);
    // This service and the skin controller are optional; without them the manager simply does not
    // hear of rebuilds or skin changes.
    if (const auto shapes = ServiceController::TryGet<CountryShapesController>()) {
        shapes->Rebuild.Subscribe(this, &ZoneManager::OnArenaRebuilt);
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        skins->OnSkinSelected.Subscribe(this, &ZoneManager::OnSkinSelected);
    }
}

void ZoneManager::OnDispose() {
    // The spawner goes first, while the main player and the list it works with are still in place.
    _spawner->Dispose();
    SetMainPlayer(nullptr);
    _players.clear();
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
}

void ZoneManager::OnUpdate() {
    if (!_isInitialized) {
        return;
    }
    // A negative value means the clock is stopped, so it runs only once the field has been set to
    // 0 or more.
    if (MainPlayerInGameDuration >= 0.f) {
        MainPlayerInGameDuration += Time::Delta();
    }
    UpdateSoftbodies();
    UpdatePathGraph();
}

void ZoneManager::UpdateSoftbodies() {
    if (!FeatureManager::Configuration().Softbody.IsEnabled()) {
        return;
    }
    // Without a frustum there is nothing to test against, so each skin below is marked as out of
    // view.
    const std::optional<Frustum> view = MainCameraVisibilityUtils::TryCalculateFrustumPlanes();
    for (const Handle<Player>& player : _players) {
        const Handle<SkinView> skin = player ? player->GetSkinView() : nullptr;
        if (skin && view) {
            skin->UpdateIsInView(*view);
        } else if (skin) {
            skin->SetSoftbodyInView(false);
        }
    }
}

void ZoneManager::OnGameStarted(GameMode mode) {
    // Starting another mode leaves the flag as it is; an arena rebuild clears it too.
    if (mode == GameMode::Default) {
        _isCountrySwitching = false;
    }
}

void ZoneManager::OnGameFinished(GameMode) {
    // Asked while the local player, whose share it needs, is still known.
    const bool isCountryCompleted = IsCountryCompleted();
    SetMainPlayer(nullptr);
    MainPlayerInGameDuration = -1.f;
    if (isCountryCompleted) {
        // Makes `CanSpawnBots` refuse until the switch is over. The reset after it is still
        // needed, because the flag alone does not cancel spawns already waiting.
        _isCountrySwitching = true;
        ResetPlayersSpawning();
    }
}

// Adds the progress saved earlier to the local player's share of this match: 70 and 30.5 make
// 100.5, which is complete. A missing world or main player counts as 0.
bool ZoneManager::IsCountryCompleted() const {
    const auto world = ServiceController::TryGet<WorldController>();
    const int earlier = world ? world->CurrentPlayerFillingProgressInt() : 0;
    return static_cast<float>(earlier) + (_mainPlayer ? _mainPlayer->ZonePercent() : 0.f) >= 100.f;
}

void ZoneManager::OnSkinSelected(const Handle<SkinModel>& skin) {
    if (!skin || !SimilarZoneColorsMatchmaking::IsActive()) {
        return;
    }
    // Goes through a copy from the lowest rank up, since a death can change `_players` during the
    // loop. Bots whose colour is too near the new skin's die without effects and without counting
    // as kills.
    for (const Handle<Player>& player : std::vector(_players.rbegin(), _players.rend())) {
        const Handle<SkinModel> worn = IsLivingBot(player) ? player->GetSkinModel() : nullptr;
        if (worn && SimilarZoneColorsMatchmaking::AreSimilar(worn->ZoneColor(), skin->ZoneColor(),
                                                             SkinPicker::SimilarHueDegrees)) {
            player->Die({.PlayDestroyFx = false, .CountKill = false});
        }
    }
}

// The players

void ZoneManager::SetMainPlayer(Handle<Player> player) {
    // The old player is let go first, so only the current one triggers the respawn handler, and
    // setting the same player twice leaves one subscription.
    if (_mainPlayer) {
        _mainPlayer->Respawned.UnsubscribeAll(this);
    }
    _mainPlayer = std::move(player);
    if (_mainPlayer) {
        _mainPlayer->Respawned.Subscribe(this, &ZoneManager::OnMainPlayerRespawned);
    }
}

void ZoneManager::OnMainPlayerRespawned() {
    const auto tutorial = ServiceController::TryGet<TutorialBotsManager>();
    if (tutorial && tutorial->IsActive()) {
        CleanSafeZone(_mainPlayer->Position2D(), TutorialRespawnClearance);
    }
}

Handle<Player> ZoneManager::GetPlayerByID(int ownerId) const {
    // Answers for the local player even when it is not in `_players`. Without a main player, the
    // search goes on through the list.
    if (ownerId == Player::LocalOwnerId && _mainPlayer) {
        return _mainPlayer;
    }
    const int rank = GetPlayerRankById(ownerId);
    return rank > 0 ? _players[rank - 1] : nullptr;
}

// Position plus one: the player at index 2 has rank 3. Ranks are as fresh as the last sort.
int ZoneManager::GetPlayerRankById(int ownerId) const {
    const auto found = std::ranges::find_if(
        _players, [&](const Handle<Player>& player) { return player && player->OwnerID() == ownerId; });
    return found != _players.end() ? static_cast<int>(found - _players.begin()) + 1 : -1;
}

int ZoneManager::GetNbPlayers(bool excludePlayer, bool excludePending) const {
    const auto all = static_cast<int>(_players.size());
    // Here both flags are ignored and one is taken off the total. With the local player, 4 bots
    // and 2 pending, this gives 5 + 2 - 1 = 6.
    if (FeatureManager::Configuration().LimitBots.Config().OpponentIntroduction && RunningMatch::IsInGame()) {
        return all + _spawner->PendingPlayers() - 1;
    }
    const auto bots =
        std::ranges::count_if(_players, [](const Handle<Player>& player) { return player && player->IsAI(); });
    // With the same 5 players and 2 pending, the default is 7, `excludePlayer` gives 4 + 2 = 6,
    // and both flags together give 4. Dead players still in the list are counted, unlike in
    // `PlayersLeft`.
    return (excludePlayer ? static_cast<int>(bots) : all) + (excludePending ? 0 : _spawner->PendingPlayers());
}

int ZoneManager::PlayersLeft() const {
    return static_cast<int>(std::ranges::count_if(_players, IsLiving));
}

std::vector<Handle<Player>> ZoneManager::LivingBots() const {
    std::vector<Handle<Player>> bots;
    std::ranges::copy_if(_players, std::back_inserter(bots), IsLivingBot);
    return bots;
}

bool ZoneManager::AnyRemainingOpponents() const {
    return std::ranges::any_of(_players, IsLivingBot);
}

int ZoneManager::MaxBotsCount() const {
    const auto bots = ServiceController::TryGet<AbstractBotsController>();
    return bots ? bots->MaxBotsCount() : 0;
}

void ZoneManager::RegisterPlayer(Player& player) {
    // Registering a player twice keeps one entry, but still re-sorts the list.
    if (std::ranges::find(_players, Handle<Player>(player)) == _players.end()) {
        _players.emplace_back(player);
    }
    ResortPlayers();
}

// The handle is taken by value, so it stays usable when the caller passes an element of
// `_players`, which the erase below overwrites or removes.
bool ZoneManager::FinalizeBotDespawn(Handle<Player> player, bool returnToPool) {
    if (!player) {
        return false;
    }
    // `PlayerDespawn` is raised only if the player was in the list, so a repeated call does not
    // announce it again, though it may still try the pool.
    if (std::erase(_players, player) > 0) {
        ResortPlayers();
        if (!ServiceController::IsApplicationQuitting()) {
            PlayerDespawn.Raise(player);
        }
    }
    // `player` is tested again because the listeners of `PlayerDespawn` have run since the first
    // check and may have destroyed it.
    return returnToPool && player && player->IsAI() && TryReturnBotShell(*player);
}

void ZoneManager::ResortPlayers() {
    // Empty handles must go before the sort, whose projection dereferences each entry.
    std::erase(_players, nullptr);
    // Stable, so players with equal shares keep their order: 12, 30, 12 becomes 30 and then the
    // two 12s as they stood. Otherwise tied players could swap ranks from one sort to the next.
    std::ranges::stable_sort(_players, std::greater{},
                             [](const Handle<Player>& player) { return player->ZonePercentSortable(); });
}

void ZoneManager::OnZoneChanged() {
    ResortPlayers();
    ZonesChanged.Raise(_players);
}

void ZoneManager::KillBots(bool countAsKill) {
    for (const Handle<Player>& player : std::vector(_players)) {
        if (!player || !player->IsAI()) {
            continue;
        }
        // A bot whose death is already under way has it completed, while the others start one.
        // Both ways leave out the destroy effect and pass `countAsKill` on.
        if (player->IsRetractingDeath()) {
            player->CompleteRetractingDeath(/*playDestroyFx=*/false, countAsKill);
        } else {
            player->Die({.PlayDestroyFx = false, .CountKill = countAsKill});
        }
    }
}

// Pools

bool ZoneManager::TryReturnBotShell(Player& player) {
    const auto pool = ServiceController::TryGet<BotsPool>();
    // Refuses a player the pool does not know before anything has been changed, so the caller can
    // still deal with it.
    if (!pool || !pool->Contains(&player)) {
        return false;
    }
    // Copied now because the container is destroyed by this id after the player has gone back to
    // the pool.
    const int ownerId = player.OwnerID();
    // Its zone may have gone back earlier, and be somebody else's by now.
    if (const Handle<Zone> zone = player.PlayerZone(); zone && zone->IsOwnedBy(ownerId)) {
        zone->Die();
        ReturnZoneOrDestroy(zone);
    }
    player.DisposeHeadAgent();
    pool->Return(&player);
    ServiceController::Get<GameplayContainerController>()->DestroyContainer(ContainerEnum::Player, ownerId);
    return true;
}

// False for an empty handle, a missing pool, a zone from elsewhere, or one the pool will not take.
bool ZoneManager::TryReturnZone(const Handle<Zone>& zone) {
    const auto pool = ServiceController::TryGet<ZonesPool>();
    return zone && pool && pool->Contains(zone) && pool->Return(zone);
}

void ZoneManager::ReturnZoneOrDestroy(const Handle<Zone>& zone) {
    if (zone && !TryReturnZone(zone)) {
        // Destroys the zone's owner, not just the zone itself.
        Destroy(zone->Owner());
    }
}

// Spawning

void ZoneManager::SpawnPlayer(const SpawnPlayerModel& spawnPlayerModel, PlayerCallback onPlayerSpawn) {
    _spawner->Spawn({spawnPlayerModel, std::move(onPlayerSpawn)});
}

Task<> ZoneManager::AutoSpawnBot(const SpawnPlayerModel& spawnPlayerModel, int seed, CancellationToken token,
                                 PlayerCallback onPlayerSpawn) {
    return _spawner->AutoSpawnBot({spawnPlayerModel, std::move(onPlayerSpawn)}, seed, std::move(token));
}

void ZoneManager::ResetPlayersSpawning() {
    _spawner->Reset();
}

void ZoneManager::ResetAutoRunOwnerIdCounter() {
    _spawner->ResetOwnerIds();
}

bool ZoneManager::CanSpawnBots() const {
    const Handle<GameplayController> match = RunningMatch::Offline();
    // A pause alone does not stop bots; the match must also want them paused. Without an offline
    // match only the country switch counts.
    return !_isCountrySwitching && !(match && match->IsPaused() && match->ShouldPauseBots());
}

void ZoneManager::AddConcurrentlyReservedBotSkinsTo(std::vector<Handle<SkinModel>>& target) const {
    // Adds at most one skin, and leaves what `target` already holds.
    if (const Handle<SkinModel>& reserved = _spawner->ReservedSkin()) {
        target.push_back(reserved);
    }
}

// The path graph

void ZoneManager::AddAstarRecalculation(const Bounds& bounds) {
    // A box that is turned down here is dropped, not kept for later.
    if (PathfindingActivity::TryAllowGraphMutation(bounds)) {
        _aStarRecalculationDelayedFrame.push_back(bounds);
    }
}

void ZoneManager::ClearPendingPathfindingUpdates() {
    _aStarRecalculation.clear();
    _aStarRecalculationDelayedFrame.clear();
}

void ZoneManager::UpdatePathGraph() {
    Pathfinder* pathfinder = Pathfinder::Active();
    if (!pathfinder || !PathfindingActivity::IsPathfindingActive()) {
        // While pathfinding is off, waiting boxes are reported as skipped and then forgotten, so
        // they are not applied when it comes back on.
        std::ranges::for_each(_aStarRecalculation, PathfindingActivity::NotifyGraphUpdateSkipped);
        std::ranges::for_each(_aStarRecalculationDelayedFrame, PathfindingActivity::NotifyGraphUpdateSkipped);
        ClearPendingPathfindingUpdates();
        return;
    }
    for (const Bounds& box : _aStarRecalculation) {
        pathfinder->UpdateGraph(box);
    }
    _aStarRecalculation.clear();
    // The boxes gathered since the last update become the next update's work, and the emptied list
    // collects new ones. Without the clear before it, the swap would put finished boxes back in
    // the queue.
    std::swap(_aStarRecalculation, _aStarRecalculationDelayedFrame);
}

void ZoneManager::InvalidateBotPathfinding() {
    for (const Handle<Player>& player : _players) {
        // Living bots without an AI controller are passed over, as they have no path to
        // invalidate.
        if (IsLivingBot(player) && player->GetGameplayAIController()) {
            player->GetGameplayAIController()->InvalidatePathfinding();
        }
    }
}

} // namespace Corvel
