#pragma once

#include "gameplay/arena/pump/GameplayColorPumpItem.h"
#include "gameplay/match/spawning/Spawnee.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

class GameplayContainerController;

/// The pump towers of the default mode.
class PumpTowerPool final : public PoolablePool<GameplayColorPumpItem> {};

/// Hands pooled towers to the spawn manager.
class PumpTowerInstanceSource final : public Object, public ISpawneeInstanceSource {
public:
    Handle<Spawnable> GetInstance() override;

private:
    CachedService<PumpTowerPool> _pool;
    CachedService<GameplayContainerController> _containers;
};

} // namespace Corvel
