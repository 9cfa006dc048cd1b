#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "utils/geometry/TriangularGrid.h"

#include <unordered_map>
#include <vector>

namespace Corvel {

class BonusGamePool;
class Spawnable;
class TriGridVirtualSpawn;

/// Builds the grid's prizes from the pool while they are near the player and gives them back when the player has
/// moved on, within budgets a frame; the grid keeps what each point holds, so a prize left behind comes back. On a
/// dense grid it hides the shadow of a prize that stands right above two others.
class TriGridMaterializer final : public Object {
public:
    static constexpr int MaterializeBudgetPerFrame = 20;
    static constexpr int InstantiateBudgetPerFrame = 6;
    static constexpr float ShadowCullingSpacing = 2.f;
    static constexpr float CollectedReleaseDelay = 1.f;

    TriGridMaterializer(Ref<BonusGamePool> pool, TriangularGrid grid, float spacing);

    Event<Handle<Spawnable>, GridKey> OnItemCollected;
    Event<Handle<Spawnable>> OnItemUpgraded;
    Event<Handle<Spawnable>> OnItemUpgradeCleared;

    void UpdateCulling(Vector2 playerPosition, float trackingHalfSide, float despawnMargin,
                       const TriGridVirtualSpawn& virtualSpawn);
    void Dispose();

    // The multiplier's wave: within its radius of the origin, the prizes in view show the resolver's kind.
    using TierResolver = BonusGamePrizeType (*)(BonusGamePrizeType);
    static constexpr int GrowingSwapBudgetPerFrame = 10;
    void BeginTierWave(TierResolver resolver, Vector2 origin);
    void SetTierWaveRadius(float radius);
    void EndTierWave();
    BonusGamePrizeType ResolveType(BonusGamePrizeType type, Vector3 position) const;
    bool IsTierSwapPending() const { return _tierSwapPending; }
    /// The kinds shown now, by what each cell holds; for tests and automated play.
    int CountShowingUpgrade() const;

    int MaterializedCount() const { return static_cast<int>(_entries.size()); }
    bool IsOccupied(GridKey key) const;

private:
    struct MaterializedEntry {
        Ref<Spawnable> Instance;
        BonusGamePrizeType PrizeType = BonusGamePrizeType::Coins;
        BonusGamePrizeType OriginalType = BonusGamePrizeType::Coins;
        GridKey Key;
        Vector3 SpawnPosition{0.f};

        bool ShowsUpgrade() const { return PrizeType != OriginalType; }
    };
    struct Square {
        Vector2 Min;
        Vector2 Max;

        bool Contains(Vector3 position) const {
            return position.x >= Min.x && position.x < Max.x && position.y >= Min.y && position.y < Max.y;
        }
    };

    void CollectCullCandidates(const Square& keep);
    void CollectMaterializeCandidates(const Square& track, const TriGridVirtualSpawn& virtualSpawn);
    void Materialize(const TriGridVirtualSpawn& virtualSpawn);
    bool TryRecycle(BonusGamePrizeType shown, Ref<Spawnable>& instance);
    Ref<Spawnable> GetElement(BonusGamePrizeType type);
    void PlaceSpawnable(const Ref<Spawnable>& instance, GridKey key, Vector3 position, BonusGamePrizeType shown,
                        BonusGamePrizeType original);
    void ReleaseCulled();
    void SwapMismatchedTiers();
    void SwapEntryType(int slot, BonusGamePrizeType newType, bool silent);
    bool IsInSwapView(const Spawnable& instance, Vector3 position) const;
    void HandleCollected(const Handle<Spawnable>& instance);
    int CellIndex(GridKey key) const { return key.Row * _stride + key.Col; }
    bool IsInBounds(GridKey key) const;
    void AddCell(MaterializedEntry entry);
    void RemoveCellBySlot(int slot);
    void SetShadowVisibility(GridKey key, bool visible) const;
    // The shadows of a dense grid.
    bool ShouldShowShadow(GridKey key) const;
    void OnShadowSpawned(GridKey key) const;
    void RefreshUpperShadows(GridKey key) const;

    Ref<BonusGamePool> _pool;
    TriangularGrid _grid;
    int _stride = 0;
    std::vector<MaterializedEntry> _entries;
    std::vector<int> _indexByCell;
    bool _shadowCulling = false;
    std::unordered_map<const Spawnable*, GridKey> _keyBySpawnable;
    std::vector<GridKey> _cullBuffer;
    std::vector<GridKey> _materializeBuffer;
    int _instantiatesThisFrame = 0;
    TierResolver _tierResolver = nullptr;
    Vector2 _tierOrigin{0.f};
    float _tierRadiusSqr = 0.f;
    bool _tierShrinking = true;
    bool _tierSwapPending = false;
    struct SwapCandidate {
        GridKey Key;
        BonusGamePrizeType Desired;
        float DistanceSqr;
        bool Silent;
    };
    std::vector<SwapCandidate> _swapCandidates;
};

} // namespace Corvel
