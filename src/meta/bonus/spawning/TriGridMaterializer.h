#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "utils/geometry/TriangularGrid.h"

#include <unordered_map>
#include <vector>

namespace Corvel {

class AttractableSpawnableService;
class BonusGamePool;
class MainCameraController;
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

    // The multiplier's wave: within its radius of the origin, the prizes in view show the resolver's kind. Once it
    // shrinks, a prize that comes into view inside the widest circle still plays going back, for a short while.
    using TierResolver = BonusGamePrizeType (*)(BonusGamePrizeType);
    static constexpr int TierSwapBudgetPerFrame = 10;
    static constexpr float SwapViewportMargin = 0.1f;
    static constexpr float RevertWindow = 1.f;
    void BeginTierWave(TierResolver resolver, Vector2 origin);
    void SetTierWaveRadius(float radius);
    void EndTierWave();
    BonusGamePrizeType ResolveType(BonusGamePrizeType type, Vector3 position) const;
    bool IsTierSwapPending() const { return _tierSwapPending; }
    bool IsRevertWindowOpen() const { return _revertUntil > 0.f; }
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
        // Out of the swap view while a wave or its revert concerned it, and whether its kind then stopped matching.
        bool SwapDeferred = false;
        bool Hidden = false;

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
    /// Gives each prize in view the tier the wave now asks of it, nearest the wave's origin first, within this frame's
    /// budget; what is out of view waits for it.
    void SwapMismatchedTiers();
    bool OwesRevert(const MaterializedEntry& entry) const;
    /// Plays a revert the prize missed, or lists it for a swap, or settles it as it is.
    void ReviewEntryInView(MaterializedEntry& entry);
    /// True while the prize still waits to be seen.
    bool MarkEntryOutOfView(MaterializedEntry& entry);
    /// True when candidates are left for a later frame.
    bool SwapNearestCandidates();
    void SwapEntryType(int slot, BonusGamePrizeType newType, bool silent);
    void UpdateSwapView(Vector2 playerPosition);
    bool IsInSwapView(Vector3 position) const;
    BonusGamePrizeType Upgrade(TierResolver resolver, BonusGamePrizeType type) const;
    bool OwesRevertShow(BonusGamePrizeType type, Vector3 position) const;
    float RevertElapsed() const;
    void SpawnRevertGhost(BonusGamePrizeType type, Vector3 position);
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
    TierResolver _lastTierResolver = nullptr;
    float _revertStart = -1.f;
    float _revertUntil = 0.f;
    Vector2 _tierOrigin{0.f};
    float _tierRadiusSqr = 0.f;
    float _peakTierRadiusSqr = 0.f;
    bool _tierShrinking = true;
    bool _tierSwapPending = false;
    struct SwapCandidate {
        GridKey Key;
        BonusGamePrizeType Desired;
        float DistanceSqr;
        bool Silent;
    };
    std::vector<SwapCandidate> _swapCandidates;
    CachedService<MainCameraController> _mainCamera;
    CachedService<AttractableSpawnableService> _attractables;
    Square _swapView;
    bool _swapViewKnown = false;
};

} // namespace Corvel
