#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvel {

class BonusGamePool;
class BonusGameStructuresDataModel;
class PlaygroundView;
class Spawnable;
class ZoneManager;
struct BonusGameStructureEntry;
struct BonusGameStructuresConfig;

/// Lays the remote pool's structures over the arena, one to a cell of a coarse grid, and builds their prizes from the
/// pool while they are near the player. A taken slot never comes back.
class StructuresSpawnStrategy final : public Object {
public:
    static constexpr float PlayerSafeZoneHalfSide = 5.f;
    static constexpr float CollectedReleaseDelay = 1.f;

    /// The kind to stand in a slot baked with the given one; false leaves the slot empty.
    using TryResolveStructurePrize = std::function<bool(BonusGamePrizeType baked, BonusGamePrizeType& resolved)>;

    StructuresSpawnStrategy(const BonusGameStructuresDataModel& dataModel, const BonusGameStructuresConfig& config,
                            float mapEdgeOffset, Ref<BonusGamePool> pool,
                            std::function<void(BonusGamePrizeType)> onSlotSpawned,
                            TryResolveStructurePrize tryResolvePrize);

    Event<Handle<Spawnable>> OnItemCollected;
    Event<Handle<Spawnable>> OnItemUpgraded;
    Event<Handle<Spawnable>> OnItemUpgradeCleared;
    /// For each slot taken, so that the round's pickups are counted down.
    std::function<void()> OnSlotCounted;

    /// True when at least one structure was placed.
    bool TryRun();
    void UpdateCulling(const Rect& trackingRect);
    void Dispose();

    using TierResolver = BonusGamePrizeType (*)(BonusGamePrizeType);
    /// The multiplier's wave: slots within its radius of `origin` show the kind that `resolver` upgrades theirs to.
    void BeginTierWave(TierResolver resolver, Vector2 origin);
    void SetTierWaveRadius(float radius);
    void EndTierWave();
    bool IsTierSwapPending() const { return _tierSwapPending; }
    /// What a slot of that kind shows at that spot now.
    BonusGamePrizeType ResolveTier(BonusGamePrizeType type, Vector3 position) const;

    int PlacedSlotCount() const { return static_cast<int>(_slots.size()); }
    /// Slots built as the wave's upgrade of their kind.
    int CountShowingUpgrade() const;
    const std::vector<Vector2>& OccupiedCenters() const { return _occupiedCenters; }
    const std::vector<std::string>& SpawnedStructureIds() const { return _spawnedIds; }
    const std::vector<float>& SpawnedRadii() const { return _spawnedRadii; }

    /// Centres of a square or staggered grid of `step` over the rectangle grown by `margin`, row by row.
    static std::vector<Vector2> BuildCellGrid(const Rect& rect, float step, bool hexagonal, float margin);

private:
    struct MaterializedSlot {
        Vector3 WorldPos{0.f};
        BonusGamePrizeType PrizeType = BonusGamePrizeType::Coins;
        std::string StructureId;
        Ref<Spawnable> Instance;
        /// The kind its instance is, its own or the wave's upgrade of it.
        BonusGamePrizeType DisplayedType = BonusGamePrizeType::Coins;
        bool Collected = false;

        bool ShowsUpgrade() const { return Instance && DisplayedType != PrizeType; }
    };
    struct PoolItem {
        const BonusGameStructureEntry* Entry = nullptr;
        int Weight = 1;
    };

    std::vector<PoolItem> ResolvePool(float& largestRadius) const;
    const PoolItem& PickWeighted(const std::vector<PoolItem>& pool);
    bool EnqueueEntrySlots(const BonusGameStructureEntry& entry, Vector2 center, float degrees,
                           const PlaygroundView& arena, Vector2 playerPosition);
    bool TryResolvePrizeType(BonusGamePrizeType baked, BonusGamePrizeType& resolved) const;
    void Materialize(std::size_t slot);
    void Dematerialize(std::size_t slot);
    void HandleCollected(const Handle<Spawnable>& instance);
    void ApplyPendingTierSwaps();
    void SwapSlot(std::size_t slot, BonusGamePrizeType newType);

    const BonusGameStructuresDataModel& _dataModel;
    const BonusGameStructuresConfig& _config;
    float _mapEdgeOffset;
    Ref<BonusGamePool> _pool;
    RandomStream _rng;
    std::function<void(BonusGamePrizeType)> _onSlotSpawned;
    TryResolveStructurePrize _tryResolvePrize;
    CachedService<PlaygroundView> _playgroundView;
    CachedService<ZoneManager> _zoneManager;
    std::vector<Vector2> _occupiedCenters;
    std::vector<std::string> _spawnedIds;
    std::vector<float> _spawnedRadii;
    std::vector<MaterializedSlot> _slots;
    std::unordered_map<const Spawnable*, std::size_t> _slotByInstance;
    std::vector<std::size_t> _cullBuffer;
    std::vector<std::size_t> _materializeBuffer;
    TierResolver _tierResolver = nullptr;
    Vector2 _tierWaveOrigin{0.f, 0.f};
    float _tierWaveRadiusSqr = 0.f;
    bool _tierSwapPending = false;
};

} // namespace Corvel
