/*
 * Brings the players of the team arena and their zones into the match, keeps the players in lists
 * by side, and takes them out again. SpawnTeams starts one CreateZone task per start point; each
 * picks a skin, waits for its config, then sets up a zone and its player. Bots and zones come from
 * pools when these can give one and are built otherwise. Ownership and the win are judged by
 * _players and _enemies, so these lists change before the spawn and despawn events are raised.
 * Handles are tested again after a wait, since their objects may be gone.
 */
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"

#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/model/ICharacterModel.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/math/Random.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/TeamBattleTrain.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattlePools.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"
#include "meta/world/ProfileController.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "ui/playerhud/PlayerHudViewsPool.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr int RevivePositionDraws = 64;
constexpr int RevivePointsPerDraw = 4;

// Null both when the pool is not registered and when it hands out nothing; the callers then build
// a fresh object.
template <class Pool, class T>
Handle<T> TakeFromPool() {
    const auto pool = ServiceController::TryGet<Pool>();
    return pool ? pool->Get() : nullptr;
}

} // namespace

void TeamBattleZoneManager::OnServiceInitialize() {
    SpawnTeams(LifetimeToken()).Forget();
}

void TeamBattleZoneManager::OnDispose() {
    _players.clear();
    _enemies.clear();
}

bool TeamBattleZoneManager::IsPlayerRed() {
    return TeamBattleController::Team() == TeamBattleController::RedTeam;
}

float TeamBattleZoneManager::PlaygroundArea() const {
    const Handle<TeamBattlePlayground>& arena = _playground.TryGet();
    return arena ? MathUtils::GetPolygonSurface(arena->Points()) : 0.f;
}

// The share of half the arena, not of the whole: 1250 held out of 5000 gives 0.5, and a side that
// holds more than half goes above 1. Without an arena it is 0, which also avoids dividing by zero.
float TeamBattleZoneManager::PlayerArea() const {
    const float half = PlaygroundArea() * 0.5f;
    return half > 0.f && _zonesManager.TryGet() ? _zonesManager->GetAreaFor(Team::Player) / half : 0.f;
}

float TeamBattleZoneManager::EnemyArea() const {
    const float half = PlaygroundArea() * 0.5f;
    return half > 0.f && _zonesManager.TryGet() ? _zonesManager->GetAreaFor(Team::Enemy) / half : 0.f;
}

// Spawning

Task<> TeamBattleZoneManager::SpawnTeams(CancellationToken token) {
    co_await Wait::NextFrame(token);
    co_await Wait::Until([] { return ServiceController::IsRegistered<PlayerHudViewsPool>(); }, token);
    // One start point at random goes to the local player and the rest to bots, so four points make
    // one player and three bots.
    const int slot = Random::Range(0, static_cast<int>(TeamStartPoints.size()));
    const bool isRed = IsPlayerRed();
    for (std::size_t i = 0; i < TeamStartPoints.size(); ++i) {
        // Not awaited, so the spawns overlap and the lists fill in the order in which the loads
        // finish, not that of the start points.
        CreateZone(Team::Player, isRed, static_cast<int>(i) == slot, TeamStartPoints[i], token).Forget();
    }
    for (const Vector2 point : EnemyStartPoints) {
        CreateZone(Team::Enemy, !isRed, false, point, token).Forget();
    }
}

Task<> TeamBattleZoneManager::CreateZone(Team team, bool isRed, bool isPlayer, Vector2 startPos,
                                         CancellationToken token) {
    Handle<SkinModel> skin;
    std::string outfit;
    {
        // Picking and reserving share one lock, so that no other spawn can reserve between them.
        // The block ends before the co_await, so the lock is not held while the config loads.
        const std::scoped_lock lock(_botSkinReservationLock);
        skin = GetSkinModel(isPlayer);
        if (!skin) {
            VandorLogger::LogWarning("Team battle spawn aborted: null skin model", LogCategory::General);
            co_return;
        }
        outfit = GetOutfitId(skin->Id(), isPlayer);
        if (!isPlayer) {
            _botSpawnReservedSkinIds.insert(skin->Id());
        }
    }
    AssetLease<SkinViewConfig> lease = co_await _skinViewConfigsProvider->LoadConfig(skin, outfit, token);
    // The zone shell is taken only after this test, so a failed load leaves no empty zone behind.
    if (!lease.IsValid() || !skin) {
        co_return;
    }

    TeamBattleZone& zone = AcquireZoneShell();
    // The local player's zone has a fixed id; only bots use up the counter.
    const int ownerId = isPlayer ? LocalZoneOwnerId : _idCounter++;
    zone.SetOwnerID(ownerId);
    const TeamColor color = isRed ? TeamColor::Red : TeamColor::Blue;
    zone.Init(ZoneShapePointUtils::GetStartCircle(startPos, StartZoneRadius), team, color);
    zone.Owner().SetName(fmt::format("Zone_{}_{}", NameOf(color), ownerId));

    if (isPlayer) {
        _player = CreatePlayer(zone, startPos, skin, std::move(lease), outfit, {}, true, false);
        _players.push_back(_player);
        PlayerSpawn.Raise(_player);
    } else {
        const Handle<TeamBattlePlayer> bot = CreateBotPlayer(zone, startPos, skin, std::move(lease), outfit, {});
        bot->BeginBotLease();
        bot->CompleteBotLease();
        (team == Team::Enemy ? _enemies : _players).push_back(bot);
        PlayerSpawn.Raise(bot);
    }
    RefreshCounts(/*animate=*/false);
    // Asked first, so a zone that is registered by now is not entered twice.
    if (_zonesManager.TryGet() && !_zonesManager->IsRegistered(&zone)) {
        _zonesManager->RegisterZone(zone);
    }
}

Handle<TeamBattlePlayer> TeamBattleZoneManager::CreatePlayer(TeamBattleZone& zone, Vector2 position,
                                                             Ref<SkinModel> skin, AssetLease<SkinViewConfig> lease,
                                                             std::string outfitId, Quaternion rotation,
                                                             bool isLocalPlayer, bool isRevive) {
    const Ref<TeamBattlePlayer> player = TeamBattlePlayer::Build(Owner());
    player->Owner().SetPosition(ToVector3(position));
    player->Owner().SetRotation(rotation);
    player->InitZone(zone);
    // Set before Init, so that it already holds while Init runs.
    player->IsReviveSpawn = isRevive;
    const auto profiles = ServiceController::Get<ProfileController>();
    player->Init(isLocalPlayer ? profiles->GetPlayerProfileModel() : profiles->GetBotProfileModel(), std::move(skin),
                 std::move(lease), std::move(outfitId), 1);
    return player;
}

Handle<TeamBattlePlayer> TeamBattleZoneManager::CreateBotPlayer(TeamBattleZone& zone, Vector2 position,
                                                                Ref<SkinModel> skin, AssetLease<SkinViewConfig> lease,
                                                                std::string outfitId, Quaternion rotation) {
    Handle<TeamBattlePlayer> bot = TakeFromPool<TeamBattleBotsPool, TeamBattlePlayer>();
    if (bot) {
        bot->Owner().SetParent(Owner(), /*keepWorldPose=*/false);
    } else {
        bot = TeamBattlePlayer::Build(Owner());
    }
    // A pooled shell may still have its last pose, so position and rotation are set on both paths,
    // before the zone and the skin.
    bot->Owner().SetPosition(ToVector3(position));
    bot->Owner().SetRotation(rotation);
    bot->InitZone(zone);
    bot->Init(ServiceController::Get<ProfileController>()->GetBotProfileModel(), std::move(skin), std::move(lease),
              std::move(outfitId), 1);
    return bot;
}

void TeamBattleZoneManager::RefreshCounts(bool animate) const {
    if (const Handle<TeamBattleGameplay>& match = _match.TryGet()) {
        match->UpdatePlayerCount(animate);
        match->UpdateEnemyCount(animate);
    }
}

// Skins

Handle<SkinModel> TeamBattleZoneManager::GetSkinModel(bool isLocalPlayer) const {
    // Without a CharactersManager, bots and the local player alike wear the current skin.
    const auto characters = ServiceController::TryGet<CharactersManager>();
    if (!characters) {
        return ServiceController::Get<SkinController>()->GetCurrentSkin();
    }
    if (isLocalPlayer) {
        const Handle<CharacterModel> selected =
            characters->CanShowPowers() ? characters->GetSelectedCharacter() : nullptr;
        return selected ? selected->Skin() : ServiceController::Get<SkinController>()->GetCurrentSkin();
    }
    if (characters->CanShowPowers()) {
        const Ref<ICharacterModel> bot = characters->GetRandomBotCharacter();
        // Null here makes CreateZone give up that spawn with a warning.
        return bot ? bot->Skin() : nullptr;
    }
    return characters->GetRandomBotClassicSkin();
}

// Bots get an empty id, as does the local player while the feature is off or the skin cannot be
// found.
std::string TeamBattleZoneManager::GetOutfitId(const std::string& skinId, bool isLocalPlayer) {
    if (!isLocalPlayer || !FeatureManager::Configuration().CharacterOutfits.IsEnabled()) {
        return {};
    }
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> skin = skins ? skins->TryGetSkinById(skinId) : nullptr;
    return skin ? skin->GetOutfitId() : std::string();
}

void TeamBattleZoneManager::AddConcurrentlyReservedBotSkinsTo(std::vector<Handle<SkinModel>>& target) const {
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        return;
    }
    // The ids are copied under the lock and looked up after its release, so it is not held during
    // calls into SkinController.
    std::vector<std::string> ids;
    {
        const std::scoped_lock lock(_botSkinReservationLock);
        ids.assign(_botSpawnReservedSkinIds.begin(), _botSpawnReservedSkinIds.end());
    }
    for (const std::string& id : ids) {
        if (const Handle<SkinModel> skin = skins->TryGetSkinById(id)) {
            target.push_back(skin);
        }
    }
}

// The revive

void TeamBattleZoneManager::RevivePlayer() {
    ReviveAsync(LifetimeToken()).Forget();
}

Task<> TeamBattleZoneManager::ReviveAsync(CancellationToken token) {
    const Handle<SkinModel> skin = GetSkinModel(true);
    if (!skin) {
        co_return;
    }
    const std::string outfit = GetOutfitId(skin->Id(), true);
    AssetLease<SkinViewConfig> lease = co_await _skinViewConfigsProvider->LoadConfig(skin, outfit, token);
    // The zone is fetched after the load, not before, because zones may change or go in the
    // meantime.
    const Handle<TeamBattleZone> zone = _zonesManager.TryGet() ? _zonesManager->GetZoneFor(Team::Player) : nullptr;
    if (!zone || !lease.IsValid()) {
        RefreshCounts(/*animate=*/false);
        co_return;
    }
    const Vector2 position = FindRevivePosition(*zone);
    _player = CreatePlayer(*zone, position, skin, std::move(lease), outfit, {}, true, true);
    _players.push_back(_player);
    PlayerSpawn.Raise(_player);
    RefreshCounts(/*animate=*/false);
}

// Looks for a spot inside the zone by taking the centre of four random outline points, up to 64
// times. In a bent zone that centre may fall outside, hence the test. An empty outline gives the
// origin.
Vector2 TeamBattleZoneManager::FindRevivePosition(const TeamBattleZone& zone) const {
    const auto& outline = zone.ZonePoints();
    if (outline.empty()) {
        return {};
    }
    std::array<Vector2, RevivePointsPerDraw> drawn{};
    for (int draw = 0; draw < RevivePositionDraws; ++draw) {
        for (Vector2& point : drawn) {
            point = outline[Random::Range(0, static_cast<int>(outline.size()))];
        }
        if (const Vector2 center = FindCenter(drawn); MeshUtils::IsPointInside(center, outline)) {
            return center;
        }
    }
    // A zone whose drawn centres keep falling outside it: one of its own points.
    return outline.front();
}

Task<> TeamBattleZoneManager::SpawnPlayerTrain(Handle<TeamBattlePlayer> player, CancellationToken token) {
    // The train is taken out at once, so its cars are handed over only once, and they are dropped
    // if the player is gone.
    const std::vector<EnemyTrainData> cars = std::exchange(_playerTrain, {});
    if (!player) {
        co_return;
    }
    player->SetInitialWagonTarget(player->Owner());
    for (std::size_t index = 0; index < cars.size(); ++index) {
        // The first car comes without a pause, so three cars take two pauses.
        if (index > 0) {
            co_await Wait::Seconds(ReviveTrainStepDelay, token);
        }
        // The player may have gone during the pause or while the last car was added.
        if (!player || token.IsCancelled()) {
            co_return;
        }
        co_await player->GetTeamBattleTrain()->AddEnemyAsync(cars[index], /*playWholeTrainFx=*/false,
                                                             /*skipShowAnimation=*/true);
    }
}

// Removal

void TeamBattleZoneManager::RemovePlayer(TeamBattlePlayer& player) {
    // The list and _player are cleared before the event, so listeners no longer find the player
    // there. Unlike RemoveEnemy, this does not end the match.
    std::erase(_players, Handle<TeamBattlePlayer>(player));
    if (_player == &player) {
        _player.Reset();
    }
    PlayerDespawn.Raise(player);
    if (const Handle<TeamBattleGameplay>& match = _match.TryGet()) {
        match->UpdatePlayerCount(/*animate=*/true);
    }
}

void TeamBattleZoneManager::RemoveEnemy(TeamBattlePlayer& enemy) {
    std::erase(_enemies, Handle<TeamBattlePlayer>(enemy));
    PlayerDespawn.Raise(enemy);
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    if (match) {
        match->UpdateEnemyCount(/*animate=*/true);
    }
    // The match is won when the last enemy goes; the event and the count come first, so listeners
    // hear of the despawn before the win.
    if (_enemies.empty() && match) {
        match->OnWin("Win by opponents died");
    }
}

// True only if the shell went back to the pool; on false it is still the caller's to deal with.
// The local player is refused at once, and a bot in neither list skips the removal but is still
// offered to the pool.
bool TeamBattleZoneManager::FinalizeBotDespawn(TeamBattlePlayer& bot) {
    if (!bot.IsAI()) {
        return false;
    }
    const Handle<TeamBattlePlayer> handle(bot);
    if (std::ranges::find(_players, handle) != _players.end()) {
        RemovePlayer(bot);
    } else if (std::ranges::find(_enemies, handle) != _enemies.end()) {
        RemoveEnemy(bot);
    }
    return TryReturnBotShell(bot);
}

// Shells

TeamBattleZone& TeamBattleZoneManager::AcquireZoneShell() {
    // A pooled zone may come from elsewhere in the tree, so its parent and local pose are reset.
    if (const Handle<TeamBattleZone> zone = TakeFromPool<TeamBattleZonesPool, TeamBattleZone>()) {
        zone->Owner().SetParent(Owner(), /*keepWorldPose=*/false);
        zone->Owner().SetLocalPosition({});
        zone->Owner().SetLocalRotation({});
        return *zone;
    }
    return *TeamBattleZone::Build(Owner());
}

bool TeamBattleZoneManager::TryReturnBotShell(TeamBattlePlayer& bot) const {
    const auto pool = ServiceController::TryGet<TeamBattleBotsPool>();
    // Contains comes before Return, so a bot that the pool does not know is left alone.
    return pool && pool->Contains(&bot) && pool->Return(&bot);
}

bool TeamBattleZoneManager::TryReturnZone(const Handle<TeamBattleZone>& zone) {
    if (!zone || Application::IsQuitting() || !zone->Owner().GetScene()) {
        return false;
    }
    const auto pool = ServiceController::TryGet<TeamBattleZonesPool>();
    return pool && pool->Contains(zone) && pool->Return(zone);
}

// Any refusal of TryReturnZone ends in Destroy, during quitting too.
void TeamBattleZoneManager::ReturnZoneOrDestroy(const Handle<TeamBattleZone>& zone) {
    if (zone && !TryReturnZone(zone)) {
        Destroy(zone->Owner());
    }
}

// Makes a zone of its own from the given outline, with the team and colour of mainZone. Owners of
// mainZone move over if they stand inside the new outline or if their exit point is one of its
// points; the others keep mainZone. Ids come from _zoneId here, not from _idCounter.
void TeamBattleZoneManager::CreateZoneWithPoints(TeamBattleZone& mainZone, PointSpan points) {
    TeamBattleZone& zone = AcquireZoneShell();
    const int ownerId = _zoneId++;
    zone.SetOwnerID(ownerId);
    zone.Owner().SetName(fmt::format("Zone_{}_{}", NameOf(mainZone.GetTeamColor()), ownerId));
    zone.Init(points, mainZone.GetTeam(), mainZone.GetTeamColor());
    PlayerList owners;
    // A snapshot, because UpdateZone gives a player another zone while the loop is still running.
    FillOwners(mainZone, owners);
    for (auto it = owners.rbegin(); it != owners.rend(); ++it) {
        const Handle<TeamBattlePlayer>& owner = *it;
        // Looks for an equal point, so an exit point merely close to one does not count.
        const bool holdsExit = std::ranges::find(points, ToVector2(owner->ExitPoint)) != points.end();
        if (holdsExit || MeshUtils::IsPointInside(owner->Position2D(), points)) {
            owner->UpdateZone(zone);
        }
    }
    if (_zonesManager.TryGet()) {
        _zonesManager->RegisterZone(zone);
    }
}

// Ownership

void TeamBattleZoneManager::FillOwners(const TeamBattleZone& zone, PlayerList& owners) const {
    owners.clear();
    for (const PlayerList* list : {&_players, &_enemies}) {
        for (const Handle<TeamBattlePlayer>& player : *list) {
            // Teammates can share a zone, so there may be several owners.
            if (player && player->OwnZone().Get() == &zone) {
                owners.push_back(player);
            }
        }
    }
}

bool TeamBattleZoneManager::ZoneOwnedBy(const TeamBattleZone& zone, int playerId) const {
    for (const PlayerList* list : {&_players, &_enemies}) {
        for (const Handle<TeamBattlePlayer>& player : *list) {
            if (player && player->OwnZone().Get() == &zone && player->ID() == playerId) {
                return true;
            }
        }
    }
    return false;
}

bool TeamBattleZoneManager::OrphanZone(const TeamBattleZone& zone) const {
    PlayerList owners;
    FillOwners(zone, owners);
    return owners.empty();
}

bool TeamBattleZoneManager::IsPointValid(Vector2 point) const {
    // The distance is kept from the local player alone, and a point exactly PumpClearance away is
    // still too near.
    if (_player && Distance(_player->Position2D(), point) <= PumpClearance) {
        return false;
    }
    return !_zonesManager.TryGet() || !_zonesManager->IsPointInside(point);
}

// Debugging

void TeamBattleZoneManager::KillAllPlayers(const PlayerList& list) const {
    // Works on a copy, since a death can take the player out of the very list being walked. An
    // earlier death may also empty a later handle, hence the test.
    const PlayerList copy = list;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if (*it && !(*it)->IsDead()) {
            (*it)->Die({});
        }
    }
}

Handle<TeamBattlePlayer> TeamBattleZoneManager::GetClosestPlayer(const PlayerList& list) const {
    if (!_player) {
        return nullptr;
    }
    Handle<TeamBattlePlayer> closest;
    float best = Math::Infinity;
    for (const Handle<TeamBattlePlayer>& player : list) {
        if (!player || player->IsDead()) {
            continue;
        }
        // The strict comparison keeps the earlier of two equally near players.
        if (const float distance = Distance(player->Position(), _player->Position()); distance < best) {
            best = distance;
            closest = player;
        }
    }
    return closest;
}

void TeamBattleZoneManager::KillClosestEnemy() const {
    if (!_player) {
        VandorLogger::LogWarning("Cannot find closest enemy as main Player was already destroyed.",
                                 LogCategory::General);
        return;
    }
    if (const Handle<TeamBattlePlayer> enemy = GetClosestPlayer(_enemies)) {
        enemy->Die({.Killer = _player});
    }
}

// The middle of the box around the points, not their mean: (0, 0), (4, 0), (4, 2) and (1, 6) give
// (2, 3), where the mean would be (2.25, 2). A point drawn twice therefore changes nothing.
Vector2 TeamBattleZoneManager::FindCenter(PointSpan points) {
    return Rect::Around(points).Center();
}

} // namespace Corvel
