#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvel {

class Spawnable;
class StructuresSpawnStrategy;
class TriGridSpawnStrategy;
class ZoneManager;

/// The structures first, then the grid over the rest of the arena, counted as one round of pickups.
class CompositeSpawnStrategy final : public Object {
public:
    static constexpr float StructuresTrackingHalfSide = 30.f;

    CompositeSpawnStrategy(Ref<StructuresSpawnStrategy> structures, Ref<TriGridSpawnStrategy> triGrid);

    /// The grid's answer: structures that cannot be placed leave the grid alone.
    bool TryRun(CancellationToken token, const std::function<void()>& onStructuresPlaced);
    void UpdateCulling();
    void SubscribeItemCollected(const Object* owner, std::function<void(const Handle<Spawnable>&)> handler);
    const std::vector<std::string>& SpawnedStructureIds() const;
    void Dispose();

private:
    Ref<StructuresSpawnStrategy> _structuresStrategy;
    Ref<TriGridSpawnStrategy> _triGridStrategy;
    CachedService<ZoneManager> _zoneManager;
};

} // namespace Corvel
