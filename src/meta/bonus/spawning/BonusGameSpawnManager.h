#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/async/Cancellation.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "meta/bonus/prizes/BonusGamePrize.h"
#include "meta/bonus/spawning/BonusGameStructuresDataModel.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvel {

class BonusGameController;
class BonusGamePool;
class Camera;
class IBonusGameDataModel;
class PlaygroundView;
class Spawnable;
class CompositeSpawnStrategy;
class StructuresSpawnStrategy;
class TriGridSpawnStrategy;
class TriGridVirtualSpawn;
class ZoneManager;

/// Fills a bonus round with prizes around and ahead of the player, picks each one's kind by weighted chance and caps,
/// and reports the ones that are taken.
class BonusGameSpawnManager final : public AsyncBehaviour, public IService {
public:
    static constexpr float ReleaseDelay = 1.f;
    static constexpr int UpgradePrewarmPerFrame = 5;
    static constexpr float NearSquareSide = 30.f;
    static constexpr float NearExcludedSide = 2.5f;
    static constexpr float DistantSquareSide = 50.f;
    static constexpr float DistantLookAhead = 20.f;
    static constexpr float NearRoutineSeconds = 1.f;

    // Tunables.
    int closerSpawnCount = 30;
    /// World units from the arena's edge.
    float mapEdgeOffset = 4.f;
    float _despawnMargin = 1.f;

    /// Set by the power-ups to the multiplier's upgrades.
    std::function<BonusGamePrizeType(BonusGamePrizeType)> UpgradeResolver;
    Event<BonusGamePrizeType, Vector3> OnBonusGamePrizeCollected;
    Event<Handle<Spawnable>> OnItemUpgraded;
    Event<Handle<Spawnable>> OnItemUpgradeCleared;

    void OnServiceInitialize() override {}
    void Initialize(BonusGameController& controller, const IBonusGameDataModel& dataModel);
    void OnBonusGameStart();
    void OnBonusGameEnd();
    void SetPaused(bool paused);

    // The multiplier's wave: prizes show their upgraded kind while it lasts, and go back after it.
    using TierResolver = BonusGamePrizeType (*)(BonusGamePrizeType);
    void BeginMultiplierWave(TierResolver resolveTargetType, Vector2 origin);
    void SetMultiplierWaveRadius(float radius);
    void EndMultiplierWave();

    /// The next kind by chance and caps, counted; coins when nothing may spawn.
    BonusGamePrizeType PickPrizeType();
    /// The structures laid out in this round, for its analytics.
    const std::vector<std::string>& SpawnedStructureIds() const;
    int SpawnedCount(BonusGamePrizeType type) const;
    /// Out on the arena now, by either method.
    int ActivePrizeCount() const;
    /// The grid of this round, which automated play reads; none without one.
    const TriGridVirtualSpawn* VirtualSpawn() const;
    const TriGridSpawnStrategy* TriGridStrategy() const { return _triGridStrategy.Get(); }
    /// Null unless the structures are on.
    const StructuresSpawnStrategy* StructuresStrategy() const { return _structuresStrategy.Get(); }

private:
    void OnLateUpdate() override;
    void OnDispose() override;

    void StartTriGrid(int matchCount);
    void StartStructures(int matchCount, CancellationToken token);
    // The structures' slots, which count against the caps of their kinds and roll their chests afresh.
    void PreCountStructureSlot(BonusGamePrizeType type);
    bool TryResolveStructurePrize(BonusGamePrizeType baked, BonusGamePrizeType& resolved);
    bool TryRollControlChest(BonusGamePrizeType& type);
    bool TryTakeOverriddenChest(BonusGamePrizeType& type);
    /// A chest kind drawn by weight; false when every weight is 0.
    bool TryDrawChest(const std::function<float(BonusGamePrizeType)>& weightOf, BonusGamePrizeType& type);
    bool EnsurePoolHasType(BonusGamePrizeType type);
    /// Once structures stand, chests come only from them.
    void RemoveFillerChests();
    void DisposeTriGridStrategy();
    void OnTriGridItemCollected(const Handle<Spawnable>& instance);
    void HandleItemUpgraded(const Handle<Spawnable>& instance) { OnItemUpgraded.Raise(instance); }
    void HandleItemUpgradeCleared(const Handle<Spawnable>& instance) { OnItemUpgradeCleared.Raise(instance); }
    BonusGamePrizeType PickOverriddenPrizeType();
    BonusGamePrizeType Roulette(const std::function<float(const BonusGamePrize&)>& weightOf, bool countOnMiss);
    void AppendOverridePrizes();
    bool CanSpawn(BonusGamePrizeType type, int matchCount) const;
    void StartRandomRoutines();
    void StopRoutines();
    Task<> SpawnNearPrizes(int limit, CancellationToken token);
    Task<> SpawnDistantPrizes(CancellationToken token);
    Task<> SpawnRoutine(CancellationToken token);
    bool IsFarFromUsed(Vector2 position) const;
    bool IsNearView(Vector3 position) const;
    void SpawnPrizeAtPosition(Vector3 position);
    Ref<Spawnable> GetFromPool(BonusGamePrizeType type);
    Ref<Spawnable> SwapPrizeType(const Ref<Spawnable>& instance, BonusGamePrizeType newType, bool shrinkOut);
    BonusGamePrizeType ResolveRegisteredUpgrade(BonusGamePrizeType type) const;
    void ReleaseToPool(const Ref<Spawnable>& instance);
    void OnCollected(const Handle<Spawnable>& instance);
    void ReleaseAllSpawnedPrizes();
    void DisposePool();

    CachedService<ZoneManager> _zoneManager;
    CachedService<PlaygroundView> _playground;
    Handle<Camera> _camera;
    Ref<BonusGamePool> _pool;
    std::vector<Ref<BonusGamePrize>> _availablePrizes;
    Handle<BonusGameController> _controller;
    const IBonusGameDataModel* _dataModel = nullptr;
    float _pickupsMinDistance = 0.f;
    RandomStream _r;
    bool _isSeeded = false;
    std::map<BonusGamePrizeType, float> _spawnChance;
    bool _useLowPoly = false;
    std::map<BonusGamePrizeType, int> _spawnedCount;
    std::vector<Ref<Spawnable>> _spawnedPrizes;
    std::deque<Vector3> _spawnQueue;
    std::vector<Vector2> _usedPositions;
    std::map<BonusGamePrizeType, float> _controlChestChance;
    CancellationSource _nearRoutine;
    CancellationSource _randomRoutines;
    CancellationSource _triGridCts;
    Ref<TriGridSpawnStrategy> _triGridStrategy;
    Ref<StructuresSpawnStrategy> _structuresStrategy;
    Ref<CompositeSpawnStrategy> _compositeStrategy;
    BonusGameStructuresDataModel _structuresDataModel = BonusGameStructuresDataModel::Shipped();
    bool _paused = false;
    std::unordered_map<const Spawnable*, BonusGamePrizeType> _multiplierOriginalTypes;
    bool _multiplierWaveActive = false;
    TierResolver _requestedMultiplierResolver = nullptr;
};

} // namespace Corvel
