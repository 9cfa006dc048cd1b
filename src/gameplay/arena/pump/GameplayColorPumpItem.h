/*
 * Declares the concrete pump tower for pooled use: it fills in the colours and the per-pulse hook
 * its base leaves open, overrides the spawn, use and release steps, and keeps a cached reference
 * to the pool service.
 */
#pragma once

#include "gameplay/arena/pump/GenericColorPumpItem.h"

namespace Corvel {

class PumpTowerPool;

/// The pump tower of the default mode.
class GameplayColorPumpItem final : public GenericColorPumpItem {
public:
    static Ref<GameplayColorPumpItem> Build(Node& parent);

    void OnSpawn(Vector3 position) override;
    void ReleaseInstance() override;

private:
    void UsePumpTower(PlayerBase& player) override;
    void FollowingPumpHook(PlayerBase& player, float radius) override;
    Color GetPumpColor(const PlayerBase& player) const override;
    Color GetSplashColor(const PlayerBase& player) const override;

    CachedService<PumpTowerPool> _pool;
};

} // namespace Corvel
