/*
 * Runs the prizes of a bonus round from start to end, laying them either through a triangular
 * grid, optionally combined with structures, or through frame-by-frame routines that scatter them
 * around the player. Both ways draw kinds by weighted chance, share one count of what was laid and
 * take instances from one pool, which is rebuilt at each start. Scattered prizes are tracked here
 * in _spawnedPrizes, while the strategies keep their own. A multiplier wave swaps prizes for
 * upgraded kinds and back, with the original kinds of scattered ones remembered by instance.
 * Initialize must come before OnBonusGameStart, and OnLateUpdate drives delayed releases,
 * prewarming and culling.
 */
#include "meta/bonus/spawning/BonusGameSpawnManager.h"

#include "characters/CharactersUtils.h"
#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/controls/Joystick.h"
#include "engine/data/Enum.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "features/devicetier/DeviceTierService.h"
#include "gameplay/match/pickups/AttractableSpawnable.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/IBonusGameDataModel.h"
#include "meta/bonus/config/BonusGameStructuresConfig.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/spawning/CompositeSpawnStrategy.h"
#include "meta/bonus/spawning/StructuresSpawnStrategy.h"
#include "meta/bonus/spawning/TriGridSpawnStrategy.h"
#include "meta/bonus/ui/BonusGamePrizeAnimator.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>
#include <array>

namespace Corvel {

namespace {

constexpr float LeastDirection = 1e-5f;
// Each range holds its lower bound in x and its upper bound in y.
constexpr Vector2 NearViewX{-0.2f, 1.2f};
constexpr Vector2 NearViewY{0.1f, 1.1f};
// Relies on Multiplier having the highest value in the enum: a kind numbered above it would be
// passed over by AppendOverridePrizes.
constexpr int KindCount = static_cast<int>(BonusGamePrizeType::Multiplier) + 1;
// The draw walks this array in order, so reordering it changes which chest a given random number
// yields.
constexpr std::array ChestTypes{BonusGamePrizeType::CP_Common, BonusGamePrizeType::CP_Rare, BonusGamePrizeType::CP_Epic,
                                BonusGamePrizeType::CP_Legendary, BonusGamePrizeType::CP_Classic};

} // namespace

// The data model is kept as a plain pointer, so it must outlive this manager or be replaced by
// another call.
void BonusGameSpawnManager::Initialize(BonusGameController& controller, const IBonusGameDataModel& dataModel) {
    _controller = controller;
    _dataModel = &dataModel;
}

int BonusGameSpawnManager::SpawnedCount(BonusGamePrizeType type) const {
    const auto found = _spawnedCount.find(type);
    return found == _spawnedCount.end() ? 0 : found->second;
}

// The kind must be both listed for this round and have a chance above zero at this match count.
bool BonusGameSpawnManager::CanSpawn(BonusGamePrizeType type, int matchCount) const {
    const auto found =
        std::ranges::find_if(_availablePrizes, [type](const auto& prize) { return prize->Type() == type; });
    return found != _availablePrizes.end() && (*found)->GetSpawnChance(matchCount) > 0.f;
}

void BonusGameSpawnManager::OnBonusGameStart() {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Start");
    if (!_controller || !_dataModel) {
        return;
    }
    if (!_camera) {
        if (const auto main = ServiceController::TryGet<MainCameraController>()) {
            _camera = main->GetCamera();
        }
    }
    if (!std::exchange(_isSeeded, true)) {
        // From the game's chance, once: a match before any round draws exactly as it would without rounds.
        _r = RandomStream(Random::Stream().NextBits());
    }
    _availablePrizes = _dataModel->FilteredPrizes();
    if (_controller->UseSpawnOverride()) {
        AppendOverridePrizes();
    }
    const auto tiers = ServiceController::TryGet<DeviceTierService>();
    _useLowPoly = tiers && tiers->CurrentTier() == DeviceTier::Low;
    const int matchCount = _controller->MatchCount();
    BonusGamePool::UpgradeResolver resolver;
    // Without a resolver the pool queues no upgraded instances, which saves building them in
    // rounds where no multiplier can appear. The check reads _availablePrizes, so it has to follow
    // the filling of that list.
    if (CanSpawn(BonusGamePrizeType::Multiplier, matchCount)) {
        resolver = UpgradeResolver;
    }

    // Prizes go back before their pool is disposed, because clearing an upgrade raises an event
    // with the instance, which must still exist then.
    ReleaseAllSpawnedPrizes();
    DisposePool();
    Node& container = ServiceController::Get<GameplayContainerController>()->GetContainer(ContainerEnum::PooledItems);
    _pool = MakeRef<BonusGamePool>(_availablePrizes, container, _useLowPoly, std::move(resolver));

    _usedPositions.clear();
    _spawnQueue.clear();
    _spawnedCount.clear();
    _pickupsMinDistance = _controller->PickupsMinDistance();
    // Chances are fixed for the round here. RemoveFillerChests may later take entries out, and a
    // kind without an entry weighs nothing in the draw.
    _spawnChance.clear();
    for (const auto& prize : _availablePrizes) {
        _spawnChance[prize->Type()] = prize->GetSpawnChance(matchCount);
    }
    if (_dataModel->GetSpawnMethod(matchCount) == BonusGameSpawnMethod::TriangularGrid) {
        StartTriGrid(matchCount);
    } else {
        StartRandomRoutines();
    }
}

void BonusGameSpawnManager::StartTriGrid(int matchCount) {
    const CancellationToken token = _triGridCts.Restart(LifetimeToken());
    _triGridStrategy = MakeRef<TriGridSpawnStrategy>([this] { return PickPrizeType(); }, _pool, _pickupsMinDistance,
                                                     mapEdgeOffset, _despawnMargin, matchCount, *_dataModel);
    // Subscribed before TryRun, so that whatever is raised during the run is already heard.
    _triGridStrategy->OnItemUpgraded.Subscribe(this, &BonusGameSpawnManager::HandleItemUpgraded);
    _triGridStrategy->OnItemUpgradeCleared.Subscribe(this, &BonusGameSpawnManager::HandleItemUpgradeCleared);
    if (FeatureManager::Configuration().BonusGameStructures.IsEnabled()) {
        StartStructures(matchCount, token);
        return;
    }
    // Collection is subscribed on the grid only when it runs alone; with structures, it goes
    // through the composite.
    _triGridStrategy->OnItemCollected.Subscribe(this, &BonusGameSpawnManager::OnTriGridItemCollected);
    if (!_triGridStrategy->TryRun(token)) {
        VandorLogger::LogWarning("[BonusGameSpawnManager] TriGrid spawn aborted.");
        DisposeTriGridStrategy();
    }
}

// Combines structures and the grid under one composite, which is then the object to run, cull and
// dispose. The chest chances must be copied before the run, since resolving a structure's chest
// slot reads them.
void BonusGameSpawnManager::StartStructures(int matchCount, CancellationToken token) {
    _dataModel->CopyControlChestChances(matchCount, _controlChestChance);
    _structuresStrategy = MakeRef<StructuresSpawnStrategy>(
        _structuresDataModel, FeatureManager::Configuration().BonusGameStructures.Config(), mapEdgeOffset, _pool,
        [this](BonusGamePrizeType type) { PreCountStructureSlot(type); },
        [this](BonusGamePrizeType baked, BonusGamePrizeType& resolved) {
            return TryResolveStructurePrize(baked, resolved);
        });
    _structuresStrategy->OnItemUpgraded.Subscribe(this, &BonusGameSpawnManager::HandleItemUpgraded);
    _structuresStrategy->OnItemUpgradeCleared.Subscribe(this, &BonusGameSpawnManager::HandleItemUpgradeCleared);
    _compositeStrategy = MakeRef<CompositeSpawnStrategy>(_structuresStrategy, _triGridStrategy);
    _compositeStrategy->SubscribeItemCollected(
        this, [this](const Handle<Spawnable>& instance) { OnTriGridItemCollected(instance); });
    if (!_compositeStrategy->TryRun(std::move(token), [this] { RemoveFillerChests(); })) {
        VandorLogger::LogWarning("[BonusGameSpawnManager] Composite (structures + tri-grid) spawn aborted.");
        DisposeTriGridStrategy();
    }
}

// Structure slots go into the same count as drawn prizes, so limits and tester counts see both.
void BonusGameSpawnManager::PreCountStructureSlot(BonusGamePrizeType type) {
    ++_spawnedCount[type];
}

// A kind other than a chest is kept as baked, while a chest slot only says that some chest belongs
// there and its kind is drawn anew. False means that no chest had any weight or that the pool has
// no template for the result; the value in resolved is then not to be used.
bool BonusGameSpawnManager::TryResolveStructurePrize(BonusGamePrizeType baked, BonusGamePrizeType& resolved) {
    resolved = baked;
    if (BonusGamePrizeTypes::IsChest(baked)) {
        const bool overridden = _controller && _controller->UseSpawnOverride();
        if (!(overridden ? TryTakeOverriddenChest(resolved) : TryRollControlChest(resolved))) {
            return false;
        }
    }
    return EnsurePoolHasType(resolved);
}

bool BonusGameSpawnManager::TryTakeOverriddenChest(BonusGamePrizeType& type) {
    // A tester's mix fills a structure's chest slots too, with the chests it still has to lay.
    return TryDrawChest(
        [this](BonusGamePrizeType kind) {
            // A count of 5 with 3 already counted weighs 2. Taking a chest does not raise the
            // count here; PreCountStructureSlot does that.
            return static_cast<float>(std::max(_controller->GetSpawnOverrideCount(kind) - SpawnedCount(kind), 0));
        },
        type);
}

// A chest without a copied chance weighs nothing, and the classic one takes part only while the
// character rules permit it.
bool BonusGameSpawnManager::TryRollControlChest(BonusGamePrizeType& type) {
    const bool classic = CharactersUtils::CanUseClassicChest();
    return TryDrawChest(
        [this, classic](BonusGamePrizeType kind) {
            const auto found = _controlChestChance.find(kind);
            const float chance = found == _controlChestChance.end() ? 0.f : found->second;
            return kind == BonusGamePrizeType::CP_Classic && !classic ? 0.f : chance;
        },
        type);
}

// Draws one chest in proportion to its weight. With weights 0.5, 0, 0.25, 0.25 and 0, a draw of
// 0.6 passes the first at 0.5, skips the second and stops at the third, where the running total is
// 0.75. The weights are asked for twice, so weightOf must give the same answers within one call.
// If all are zero, the type is set to Coins and the result is false.
bool BonusGameSpawnManager::TryDrawChest(const std::function<float(BonusGamePrizeType)>& weightOf,
                                         BonusGamePrizeType& type) {
    float sum = 0.f;
    for (const BonusGamePrizeType kind : ChestTypes) {
        sum += weightOf(kind);
    }
    type = BonusGamePrizeType::Coins;
    if (sum <= 0.f) {
        return false;
    }
    const auto x = static_cast<float>(_r.NextDouble() * sum);
    float total = 0.f;
    for (const BonusGamePrizeType kind : ChestTypes) {
        // Skipping zero weights matters for a draw of exactly 0, which would otherwise pick the
        // first chest even if it had no chance.
        if (const float weight = weightOf(kind); weight > 0.f) {
            type = kind;
            total += weight;
            if (x <= total) {
                return true;
            }
        }
    }
    // Rounding left none winning: the last with a weight.
    return true;
}

// Registers a missing template on demand, so a structure can bring in a kind that the round's own
// prizes lack. A prize whose kind differs from the one asked for counts as not found.
bool BonusGameSpawnManager::EnsurePoolHasType(BonusGamePrizeType type) {
    const Ref<BonusGamePrize> prize = _dataModel->GetPrize(type);
    if (!prize || prize->Type() != type || !_pool) {
        return false;
    }
    if (_pool->HasType(type)) {
        return true;
    }
    BonusGamePrizeTemplate prefab;
    if (_dataModel->TryGetPrizePrefab(type, _useLowPoly, prefab)) {
        _pool->EnsurePrefab(type, prefab);
    }
    // Asked again because the pool ignores an empty template.
    return _pool->HasType(type);
}

void BonusGameSpawnManager::RemoveFillerChests() {
    if (_controller && _controller->UseSpawnOverride()) {
        // The tester's counts, not the structures, say how many chests the grid lays.
        return;
    }
    // Goes backwards so that erasing an entry does not shift those still to be visited. The chance
    // and the list entry are removed together, which keeps chests out of every later draw of this
    // round.
    for (std::size_t i = _availablePrizes.size(); i-- > 0;) {
        if (BonusGamePrizeTypes::IsChest(_availablePrizes[i]->Type())) {
            _spawnChance.erase(_availablePrizes[i]->Type());
            _availablePrizes.erase(_availablePrizes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// With a composite, only its Dispose is called and the references to both parts are dropped; the
// grid is disposed directly only when it ran alone. It can be called with nothing running, as on
// an aborted start or a second time at the end.
void BonusGameSpawnManager::DisposeTriGridStrategy() {
    if (_compositeStrategy) {
        _compositeStrategy->Dispose();
        _compositeStrategy.Reset();
        _structuresStrategy.Reset();
    } else if (_triGridStrategy) {
        _triGridStrategy->Dispose();
    }
    _triGridStrategy.Reset();
    _triGridCts.Cancel();
}

const std::vector<std::string>& BonusGameSpawnManager::SpawnedStructureIds() const {
    // A static empty list lets the reference stay valid when no composite exists.
    static const std::vector<std::string> none;
    return _compositeStrategy ? _compositeStrategy->SpawnedStructureIds() : none;
}

// Unlike OnCollected, this only reports the kind and position. Grid and structure instances are
// not in _spawnedPrizes, so there is nothing to remove from the list here and no release is made.
void BonusGameSpawnManager::OnTriGridItemCollected(const Handle<Spawnable>& instance) {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Collect");
    if (!instance) {
        return;
    }
    BonusGamePrizeType type{};
    if (!BonusGamePool::TryGetPrizeType(instance->type, type)) {
        VandorLogger::LogWarning("[BonusGameSpawnManager] Unknown prize type: " + instance->type);
        return;
    }
    OnBonusGamePrizeCollected.Raise(type, instance->Owner().Position());
}

const TriGridVirtualSpawn* BonusGameSpawnManager::VirtualSpawn() const {
    return _triGridStrategy ? _triGridStrategy->VirtualSpawn() : nullptr;
}

// Scattered prizes and those the grid has materialized are held separately, so the two numbers are
// added.
int BonusGameSpawnManager::ActivePrizeCount() const {
    return static_cast<int>(_spawnedPrizes.size()) + (_triGridStrategy ? _triGridStrategy->MaterializedCount() : 0);
}

// Adds kinds that a tester asks for but the round's filter left out. Without an entry in
// _availablePrizes the roulette could not pick them, whatever their count.
void BonusGameSpawnManager::AppendOverridePrizes() {
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto type = static_cast<BonusGamePrizeType>(kind);
        const bool listed =
            std::ranges::any_of(_availablePrizes, [type](const auto& prize) { return prize->Type() == type; });
        if (_controller->GetSpawnOverrideCount(type) == 0 || listed) {
            continue;
        }
        const Ref<BonusGamePrize> prize = _dataModel->GetPrize(type);
        if (prize && prize->Type() == type && prize->HasPrefab()) {
            _availablePrizes.push_back(prize);
        }
    }
}

// Also counts the picked kind, so each call uses up part of its limit and must stand for one prize
// to be laid. A kind that the data model refuses at its present count weighs zero, and the others
// share the draw.
BonusGamePrizeType BonusGameSpawnManager::PickPrizeType() {
    if (_controller && _controller->UseSpawnOverride()) {
        return PickOverriddenPrizeType();
    }
    const int matchCount = _controller ? _controller->MatchCount() : 0;
    return Roulette(
        [this, matchCount](const BonusGamePrize& prize) {
            if (!_dataModel->CanSpawnPrize(prize.Type(), SpawnedCount(prize.Type()), matchCount)) {
                return 0.f;
            }
            const auto chance = _spawnChance.find(prize.Type());
            return chance == _spawnChance.end() ? 0.f : chance->second;
        },
        /*countOnMiss=*/false);
}

// Weighs each kind by how many are still owed, so the mix is used up exactly once: asking for 3
// and 1 gives weights 3 and 1, then 2 and 1 after the first kind is drawn. When none are owed,
// Coins fill the rest and are counted as well.
BonusGamePrizeType BonusGameSpawnManager::PickOverriddenPrizeType() {
    return Roulette(
        [this](const BonusGamePrize& prize) {
            const int count = _controller->GetSpawnOverrideCount(prize.Type());
            const int remaining = count < 1 ? 0 : count - SpawnedCount(prize.Type());
            return static_cast<float>(std::max(remaining, 0));
        },
        /*countOnMiss=*/true);
}

// Picks a prize in proportion to weight and counts it. With weights 1, 0 and 3 the sum is 4; a
// draw of 1.5 passes the first, skips the second and picks the third at a total of 4. If rounding
// leaves no winner, Coins stand. The flag countOnMiss matters only when every weight is zero,
// where it decides whether the Coins handed out are counted.
BonusGamePrizeType BonusGameSpawnManager::Roulette(const std::function<float(const BonusGamePrize&)>& weightOf,
                                                   bool countOnMiss) {
    float sum = 0.f;
    for (const auto& prize : _availablePrizes) {
        sum += weightOf(*prize);
    }
    BonusGamePrizeType result = BonusGamePrizeType::Coins;
    if (sum <= 0.f) {
        if (countOnMiss) {
            ++_spawnedCount[result];
        }
        return result;
    }
    const auto x = static_cast<float>(_r.NextDouble() * sum);
    float total = 0.f;
    for (const auto& prize : _availablePrizes) {
        const float weight = weightOf(*prize);
        if (weight <= 0.f) {
            continue;
        }
        total += weight;
        if (x <= total) {
            result = prize->Type();
            break;
        }
    }
    ++_spawnedCount[result];
    return result;
}

// Two routines find places and put them in a queue, and a third takes prizes from it. Earlier ones
// are stopped first, so a restart does not leave two sets filling the same queue. The near routine
// also has a time limit and ends then, even if it has not found all its places.
void BonusGameSpawnManager::StartRandomRoutines() {
    StopRoutines();
    const CancellationToken token = _randomRoutines.Restart(LifetimeToken());
    StartRoutine(SpawnDistantPrizes(token)).Forget();
    StartRoutine(SpawnNearPrizes(closerSpawnCount, _nearRoutine.Restart(token))).Forget();
    StartRoutine(SpawnRoutine(token)).Forget();
    _nearRoutine.CancelAfter(NearRoutineSeconds);
}

void BonusGameSpawnManager::StopRoutines() {
    _nearRoutine.Cancel();
    _randomRoutines.Cancel();
}

// Squares are compared, so no root is needed; a distance exactly equal to the minimum is refused.
// Used places are kept until the round is cleared, so a spot whose prize was collected is not
// filled again.
bool BonusGameSpawnManager::IsFarFromUsed(Vector2 position) const {
    const float minSqr = _pickupsMinDistance * _pickupsMinDistance;
    return std::ranges::all_of(_usedPositions,
                               [position, minSqr](Vector2 used) { return SqrDistance(position, used) > minSqr; });
}

// Without a camera nothing counts as in view, so distant prizes are still laid.
bool BonusGameSpawnManager::IsNearView(Vector3 position) const {
    if (!_camera) {
        return false;
    }
    const Vector3 viewport = _camera->WorldToViewportPoint(position);
    return NearViewX.x <= viewport.x && viewport.x <= NearViewX.y && NearViewY.x <= viewport.y &&
           viewport.y <= NearViewY.y;
}

// Tries one place per frame around the player, leaving out the inner square. A frame without a
// player, playground or fitting place costs nothing from the limit; only a queued position does.
Task<> BonusGameSpawnManager::SpawnNearPrizes(int limit, CancellationToken token) {
    while (limit >= 0) {
        co_await NextFrame(token);
        const auto zones = _zoneManager.TryGet();
        const auto playground = _playground.TryGet();
        if (!zones || !zones->MainPlayer() || !playground) {
            continue;
        }
        const Vector2 center(zones->MainPlayer()->Owner().Position());
        const auto found = playground->GetAvailablePositionAroundTarget(
            Rect::FromCenter(center, Vector2(NearSquareSide)), Rect::FromCenter(center, Vector2(NearExcludedSide)),
            mapEdgeOffset);
        // The origin is treated as no result, the same as an empty one.
        if (!found || *found == Vector2(0.f) || !IsFarFromUsed(*found)) {
            continue;
        }
        _usedPositions.push_back(*found);
        _spawnQueue.emplace_back(found->x, found->y, 0.f);
        --limit;
    }
}

// Runs until cancelled, trying one place per frame around a point ahead of the player in the
// direction of the joystick. With the stick at rest, the search is centred on the player.
Task<> BonusGameSpawnManager::SpawnDistantPrizes(CancellationToken token) {
    while (true) {
        co_await NextFrame(token);
        const auto zones = _zoneManager.TryGet();
        const auto playground = _playground.TryGet();
        if (!zones || !zones->MainPlayer() || !playground) {
            continue;
        }
        Vector2 direction = Joystick::Axes();
        // Tiny input is taken as none, which avoids normalizing a vector of almost no length.
        direction = Magnitude(direction) > LeastDirection ? Normalized(direction) : Vector2(0.f);
        const Vector2 center = Vector2(zones->MainPlayer()->Owner().Position()) + direction * DistantLookAhead;
        const auto found = playground->GetAvailablePositionAroundTarget(
            Rect::FromCenter(center, Vector2(DistantSquareSide)), Rect{}, mapEdgeOffset);
        if (!found || *found == Vector2(0.f) || !IsFarFromUsed(*found)) {
            continue;
        }
        const Vector3 position(found->x, found->y, 0.f);
        // Checked before the place is marked as used, so a spot refused for being in view can be
        // chosen later, when the player has moved.
        if (IsNearView(position)) {
            continue;
        }
        _usedPositions.push_back(*found);
        _spawnQueue.push_back(position);
    }
}

// Lays at most one prize per frame, so several queued places do not cost their instances in the
// same frame.
Task<> BonusGameSpawnManager::SpawnRoutine(CancellationToken token) {
    while (true) {
        co_await NextFrame(token);
        if (_spawnQueue.empty()) {
            continue;
        }
        const Vector3 position = _spawnQueue.front();
        _spawnQueue.pop_front();
        SpawnPrizeAtPosition(position);
    }
}

void BonusGameSpawnManager::SpawnPrizeAtPosition(Vector3 position) {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Spawn");
    if (!_pool) {
        return;
    }
    const BonusGamePrizeType type = PickPrizeType();
    // During a wave, new prizes appear already upgraded, except powerups. The count still belongs
    // to the kind that was drawn, so upgrades do not distort the limits.
    const BonusGamePrizeType shown =
        _multiplierWaveActive && !BonusGamePrizeTypes::IsPowerup(type) ? ResolveRegisteredUpgrade(type) : type;
    const Ref<Spawnable> instance = GetFromPool(shown);
    if (!instance) {
        return;
    }
    instance->OnSpawn(position);
    if (shown != type) {
        // The key is the instance's address, and pooled instances are reused. An entry must
        // therefore go when its prize leaves play, or a later prize in the same object would be
        // taken for an upgraded one.
        _multiplierOriginalTypes[instance.Get()] = type;
        OnItemUpgraded.Raise(instance);
    }
}

// Keeps the original kind if the pool has no template for the upgrade, so that Get is not asked
// for something it could only fill with the fallback.
BonusGamePrizeType BonusGameSpawnManager::ResolveRegisteredUpgrade(BonusGamePrizeType type) const {
    if (!_requestedMultiplierResolver || !_pool) {
        return type;
    }
    const BonusGamePrizeType upgraded = _requestedMultiplierResolver(type);
    return _pool->HasType(upgraded) ? upgraded : type;
}

// Keeps the resolver for prizes scattered while the wave lasts, then starts the wave in the
// strategies and upgrades the scattered prizes already lying there. Powerups, prizes upgraded
// before and kinds without a registered upgrade are left alone.
void BonusGameSpawnManager::BeginMultiplierWave(TierResolver resolveTargetType, Vector2 origin) {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Multiplier Wave Begin");
    _requestedMultiplierResolver = resolveTargetType;
    _multiplierWaveActive = true;
    if (_triGridStrategy) {
        _triGridStrategy->BeginTierWave(resolveTargetType, origin);
    }
    if (_structuresStrategy) {
        _structuresStrategy->BeginTierWave(resolveTargetType, origin);
    }
    // The scattered prizes go up all at once, wherever they stand.
    const std::vector<Ref<Spawnable>> spawned = _spawnedPrizes;
    // Iterates over a copy, because each swap erases from and appends to _spawnedPrizes.
    for (const Ref<Spawnable>& instance : spawned) {
        BonusGamePrizeType type{};
        if (!instance || !BonusGamePool::TryGetPrizeType(instance->type, type) ||
            BonusGamePrizeTypes::IsPowerup(type) || _multiplierOriginalTypes.contains(instance.Get())) {
            continue;
        }
        // A pickup already being drawn in keeps its kind; swapping would release it halfway and
        // put a new one at that spot.
        if (const auto* pickup = dynamic_cast<const AttractableSpawnable*>(instance.Get());
            pickup && pickup->IsAttracted()) {
            continue;
        }
        const BonusGamePrizeType upgraded = ResolveRegisteredUpgrade(type);
        if (upgraded == type) {
            continue;
        }
        if (const Ref<Spawnable> replacement = SwapPrizeType(instance, upgraded, /*shrinkOut=*/false)) {
            _multiplierOriginalTypes[replacement.Get()] = type;
            OnItemUpgraded.Raise(replacement);
        }
    }
}

// The radius reaches only the strategies, whose prizes change as the wave spreads.
void BonusGameSpawnManager::SetMultiplierWaveRadius(float radius) {
    if (_triGridStrategy) {
        _triGridStrategy->SetTierWaveRadius(radius);
    }
    if (_structuresStrategy) {
        _structuresStrategy->SetTierWaveRadius(radius);
    }
}

// Restores the original kinds. The wave flag goes down first, so prizes scattered from now on
// appear as drawn.
void BonusGameSpawnManager::EndMultiplierWave() {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Multiplier Wave End");
    if (_triGridStrategy) {
        _triGridStrategy->EndTierWave();
    }
    if (_structuresStrategy) {
        _structuresStrategy->EndTierWave();
    }
    _multiplierWaveActive = false;
    // The record is emptied before any swap, so that pooled instances reused as replacements are
    // not mistaken for upgraded ones.
    const auto originals = std::exchange(_multiplierOriginalTypes, {});
    const std::vector<Ref<Spawnable>> spawned = _spawnedPrizes;
    for (const Ref<Spawnable>& instance : spawned) {
        const auto found = originals.find(instance.Get());
        if (found == originals.end()) {
            continue;
        }
        // Raised before the swap, while the instance still stands in its place; afterwards it may
        // be back in the pool.
        OnItemUpgradeCleared.Raise(instance);
        SwapPrizeType(instance, found->second, /*shrinkOut=*/true);
    }
}

// Replaces a prize on the spot and returns the new one, or null if there is no pool or no instance
// to be had. In the latter case the old prize is gone all the same. The position is read first,
// since the old instance may be released and reused at once.
Ref<Spawnable> BonusGameSpawnManager::SwapPrizeType(const Ref<Spawnable>& instance, BonusGamePrizeType newType,
                                                    bool shrinkOut) {
    if (!instance || !_pool) {
        return nullptr;
    }
    const Vector3 position = instance->Owner().Position();
    const auto view = instance.As<BonusGamePrizeView>();
    const float sink = shrinkOut && view ? view->PlaySwapDespawn(false, 0.f) : 0.f;
    if (sink > 0.f) {
        // The sinking instance stays active until its delay ends, so its callback is removed to
        // keep it from being collected meanwhile.
        instance->onCollected = nullptr;
        _pool->ReleaseDelayed(instance, sink);
    } else {
        ReleaseToPool(instance);
    }
    std::erase(_spawnedPrizes, instance);
    const Ref<Spawnable> replacement = GetFromPool(newType);
    if (!replacement) {
        return nullptr;
    }
    if (const auto replacementView = replacement.As<BonusGamePrizeView>()) {
        replacementView->OnSwapSpawn(position, false, 0.f);
    } else {
        replacement->OnSpawn(position);
    }
    return replacement;
}

// Needs a pool, which both callers check. Hooking the callback and adding to _spawnedPrizes belong
// together: whichever way the prize leaves, both must be undone before the instance is used again.
Ref<Spawnable> BonusGameSpawnManager::GetFromPool(BonusGamePrizeType type) {
    Ref<Spawnable> instance = _pool->Get(type);
    if (!instance) {
        return nullptr;
    }
    instance->onCollected = [this](const Handle<Spawnable>& taken) { OnCollected(taken); };
    _spawnedPrizes.push_back(instance);
    return instance;
}

void BonusGameSpawnManager::ReleaseToPool(const Ref<Spawnable>& instance) {
    instance->onCollected = nullptr;
    if (_pool) {
        _pool->Release(*instance);
    }
}

// Takes the prize out of the tracking before telling listeners, so that they see a state without
// it. An upgraded one first has its upgrade cleared. The instance itself goes back after
// ReleaseDelay on the pool's clock and so stays active for that time.
void BonusGameSpawnManager::OnCollected(const Handle<Spawnable>& instance) {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] Collect");
    if (!instance) {
        return;
    }
    // A strong reference keeps the instance alive once its list entry is erased.
    const Ref<Spawnable> taken(instance);
    taken->onCollected = nullptr;
    std::erase(_spawnedPrizes, taken);
    if (_multiplierOriginalTypes.erase(taken.Get()) > 0) {
        OnItemUpgradeCleared.Raise(taken);
    }
    BonusGamePrizeType type{};
    if (!BonusGamePool::TryGetPrizeType(taken->type, type)) {
        VandorLogger::LogWarning("[BonusGameSpawnManager] Unknown prize type: " + taken->type);
        return;
    }
    OnBonusGamePrizeCollected.Raise(type, taken->Owner().Position());
    if (_pool) {
        _pool->ReleaseDelayed(taken, ReleaseDelay);
    }
}

void BonusGameSpawnManager::OnLateUpdate() {
    if (_pool) {
        _pool->ReleaseDue();
        _pool->PrewarmStep(UpgradePrewarmPerFrame);
    }
    // The composite takes over culling when there is one, so the grid is not culled a second time.
    if (_compositeStrategy) {
        _compositeStrategy->UpdateCulling();
    } else if (_triGridStrategy) {
        _triGridStrategy->UpdateCulling();
    }
}

// Stops the pool's clock together with the prize tweens, so an instance is not taken back while
// its animation stands still.
void BonusGameSpawnManager::SetPaused(bool paused) {
    _paused = paused;
    if (_pool) {
        _pool->SetPaused(paused);
    }
    if (paused) {
        Tween::PauseAll(BonusGamePrizeAnimator::ShotTweenId);
    } else {
        Tween::PlayAll(BonusGamePrizeAnimator::ShotTweenId);
    }
}

void BonusGameSpawnManager::OnBonusGameEnd() {
    const auto scope = ProfilerMarkerHelper::Auto("[BonusGame] End");
    // The end may come while paused; the tweens sharing this id must run again, as they are
    // addressed by id and not by round.
    SetPaused(false);
    DisposeTriGridStrategy();
    // Stopped before the prizes are released, so that no routine adds a new one afterwards. The
    // pool goes last because the releases pass through it.
    StopRoutines();
    ReleaseAllSpawnedPrizes();
    _usedPositions.clear();
    _spawnQueue.clear();
    _spawnedCount.clear();
    DisposePool();
}

// Listeners hear of every cleared upgrade while the record and the list are still whole. Only then
// is the list emptied, and each instance goes back to the pool without its callback.
void BonusGameSpawnManager::ReleaseAllSpawnedPrizes() {
    for (const Ref<Spawnable>& instance : _spawnedPrizes) {
        if (_multiplierOriginalTypes.contains(instance.Get())) {
            OnItemUpgradeCleared.Raise(instance);
        }
    }
    _multiplierOriginalTypes.clear();
    _multiplierWaveActive = false;
    for (const Ref<Spawnable>& instance : std::exchange(_spawnedPrizes, {})) {
        ReleaseToPool(instance);
    }
}

void BonusGameSpawnManager::DisposePool() {
    if (_pool) {
        _pool->Dispose();
        _pool.Reset();
    }
}

void BonusGameSpawnManager::OnDispose() {
    // Listeners are dropped first, so that tearing down the strategies does not send them upgrade
    // events.
    OnItemUpgraded.Clear();
    OnItemUpgradeCleared.Clear();
    DisposeTriGridStrategy();
    StopRoutines();
    DisposePool();
}

} // namespace Corvel
