/*
 * Runs two spawn strategies as one. The structures are placed first, their circles are then closed
 * to the grid, and the grid fills what is left. Pickups from structures are also reported to the
 * grid, which keeps the shared count. Culling, subscriptions and disposal are passed on to both.
 */
#include "meta/bonus/spawning/CompositeSpawnStrategy.h"

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/spawning/StructuresSpawnStrategy.h"
#include "meta/bonus/spawning/TriGridSpawnStrategy.h"

namespace Corvel {

CompositeSpawnStrategy::CompositeSpawnStrategy(Ref<StructuresSpawnStrategy> structures,
                                               Ref<TriGridSpawnStrategy> triGrid)
    : _structuresStrategy(std::move(structures)), _triGridStrategy(std::move(triGrid)) {
    // The callback holds a handle and tests it on each call, so it does nothing once the grid is
    // gone.
    const Handle<TriGridSpawnStrategy> grid = _triGridStrategy;
    _structuresStrategy->OnSlotCounted = [grid] {
        if (grid) {
            grid->NotifyExternalPickupCollected();
        }
    };
}

// The order matters: the excluded areas must reach the grid before its own TryRun. Centres and
// radii are matched by index. The structures' slots are registered only with a grid that did
// start.
bool CompositeSpawnStrategy::TryRun(CancellationToken token, const std::function<void()>& onStructuresPlaced) {
    if (_structuresStrategy->TryRun() && onStructuresPlaced) {
        onStructuresPlaced();
    }
    const auto& centers = _structuresStrategy->OccupiedCenters();
    const auto& radii = _structuresStrategy->SpawnedRadii();
    for (std::size_t i = 0; i < centers.size(); ++i) {
        _triGridStrategy->AddPreExcludedArea(centers[i], radii[i]);
    }
    const bool running = _triGridStrategy->TryRun(std::move(token));
    if (running) {
        _triGridStrategy->RegisterExternalPickups(_structuresStrategy->PlacedSlotCount());
    }
    return running;
}

void CompositeSpawnStrategy::UpdateCulling() {
    if (const auto zones = _zoneManager.TryGet(); zones && zones->MainPlayer()) {
        const Vector2 player(zones->MainPlayer()->Owner().Position());
        // The tracked square is 60 units a side, centred on the player. Without a player the
        // structures keep their last state, while the grid is still updated.
        _structuresStrategy->UpdateCulling(Rect::FromCenter(player, Vector2(2.f * StructuresTrackingHalfSide)));
    }
    _triGridStrategy->UpdateCulling();
}

void CompositeSpawnStrategy::SubscribeItemCollected(const Object* owner,
                                                    std::function<void(const Handle<Spawnable>&)> handler) {
    _structuresStrategy->OnItemCollected.Subscribe(owner, handler);
    _triGridStrategy->OnItemCollected.Subscribe(owner, std::move(handler));
}

const std::vector<std::string>& CompositeSpawnStrategy::SpawnedStructureIds() const {
    return _structuresStrategy->SpawnedStructureIds();
}

void CompositeSpawnStrategy::Dispose() {
    _triGridStrategy->Dispose();
    _structuresStrategy->Dispose();
}

} // namespace Corvel
