/*
 * Takes a tower from the pool and parents it under the pump tower container. A missing, disposed
 * or disabled pool is logged and gives null, and a null from the pool itself is passed on without
 * a log.
 */
#include "gameplay/arena/pump/PumpTowerPool.h"

#include "core/logging/VandorLogger.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"

namespace Corvel {

Handle<Spawnable> PumpTowerInstanceSource::GetInstance() {
    const auto& pool = _pool.TryGet();
    if (!pool || pool->IsDisposed() || !pool->IsPoolEnabled()) {
        VandorLogger::LogError("[PumpTowerInstanceSource] PumpTowerPool is missing or disposed.", LogCategory::Pools);
        return nullptr;
    }
    const Handle<GameplayColorPumpItem> tower = pool->Get();
    if (tower) {
        tower->Owner().SetParent(_containers->GetContainer(ContainerEnum::PumpTowers), /*keepWorldPose=*/false);
    }
    return tower;
}

} // namespace Corvel
