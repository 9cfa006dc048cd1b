/*
 * Joins the grid of decided points, the materializer and the count of prizes left behind one
 * object. Excluded areas go in first, then TryRun starts the round, UpdateCulling has prizes built
 * and released about the player, and Dispose ends it. Prizes standing outside the grid share the
 * same count through the two external pickup methods.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "utils/geometry/TriangularGrid.h"

#include <functional>
#include <memory>
#include <vector>

namespace Corvel {

class BonusGameController;
class BonusGamePool;
class IBonusGameDataModel;
class Node;
class PlaygroundView;
class Spawnable;
class TriGridMaterializer;
class TriGridVirtualSpawn;
class ZoneManager;

/// Stands the bonus round's prizes on a staggered grid over the whole arena: the grid is decided a few points a frame
/// about the player, the materializer builds what is near, and taking the last prize of the arena ends the round.
class TriGridSpawnStrategy final : public Object {
public:
    // Half sizes of the rectangle filled first, 30 by 45 units about the player.
    static constexpr float NearHalfWidth = 15.f;
    static constexpr float NearHalfHeight = 22.5f;
    static constexpr float TrackingHalfSide = 30.f;
    // Half side of the square about the player where no prize is given; a free point in it waits
    // until the player has moved off.
    static constexpr float ExclusionHalfSide = 5.f;
    static constexpr float EffectiveTrackingHalfSide = 30.f;

    // A radius of zero or less takes no points.
    struct PreExcludedArea {
        Vector2 Center{0.f};
        float Radius = 0.f;
    };

    TriGridSpawnStrategy(std::function<BonusGamePrizeType()> pickPrizeType, Ref<BonusGamePool> pool, float spacing,
                         float edgeOffset, float despawnMargin, int matchCount, const IBonusGameDataModel& dataModel);
    ~TriGridSpawnStrategy() override;

    Event<Handle<Spawnable>> OnItemCollected;
    Event<Handle<Spawnable>> OnItemUpgraded;
    Event<Handle<Spawnable>> OnItemUpgradeCleared;

    /// False, making nothing, without a main player.
    bool TryRun(CancellationToken token);
    void UpdateCulling();
    // TryRun reads these once, so an area added later has no effect.
    void AddPreExcludedArea(Vector2 center, float radius) { _preExcludedAreas.push_back({center, radius}); }
    void RegisterExternalPickups(int count);
    // Pairs with RegisterExternalPickups: a pickup reported here but never registered would bring
    // the total to zero while a prize of the grid still stands.
    void NotifyExternalPickupCollected() { DecrementRemainingPickups(); }
    // Null until TryRun has succeeded; this object keeps ownership.
    const TriGridVirtualSpawn* VirtualSpawn() const { return _virtualSpawn.get(); }
    int MaterializedCount() const;
    void Dispose();
    // The multiplier's wave, handed to the materializer.
    void BeginTierWave(BonusGamePrizeType (*resolver)(BonusGamePrizeType), Vector2 origin);
    void SetTierWaveRadius(float radius);
    void EndTierWave();
    const TriGridMaterializer* Materializer() const { return _materializer.Get(); }

private:
    Task<> RunLoop(CancellationToken token);
    Vector2 PlayerPosition() const;
    void CountAllPickups();
    void DecrementRemainingPickups();
    void HandleItemCollected(const Handle<Spawnable>& instance, GridKey key);
    void HandleItemUpgraded(const Handle<Spawnable>& instance) { OnItemUpgraded.Raise(instance); }
    void HandleItemUpgradeCleared(const Handle<Spawnable>& instance) { OnItemUpgradeCleared.Raise(instance); }

    // While counting, the valid points not yet collected or excluded, decided or not, plus the
    // registered external pickups.
    int _remainingPickupsCount = 0;
    bool _countPickups = false;
    std::function<BonusGamePrizeType()> _pickPrizeTypeFunc;
    Ref<BonusGamePool> _pool;
    float _spacing;
    float _edgeOffset;
    float _despawnMargin;
    int _matchCount;
    // Held by reference, so the model must outlive this object.
    const IBonusGameDataModel& _dataModel;
    CachedService<PlaygroundView> _playground;
    CachedService<ZoneManager> _zoneManager;
    CachedService<BonusGameController> _controller;
    std::unique_ptr<TriGridVirtualSpawn> _virtualSpawn;
    Ref<TriGridMaterializer> _materializer;
    Handle<Node> _playerTransform;
    std::vector<PreExcludedArea> _preExcludedAreas;
};

} // namespace Corvel
