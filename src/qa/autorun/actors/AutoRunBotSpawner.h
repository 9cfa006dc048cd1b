#pragma once

#include "core/assets/AssetLease.h"
#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "qa/autorun/AutoRunDefinitionData.h"

namespace Corvel {

class SkinModel;
class SkinViewConfigsProvider;
class ZoneManager;

/// Brings in the bots of an automated run, each at its time and place, with the look and the brain of its seed.
class AutoRunBotSpawner final : public Object {
public:
    /// Loads their skins, and keeps them until they are released.
    Task<> PreloadSpawnAssets(std::vector<BotDefinition> bots, CancellationToken token);
    void ReleasePreloadedAssets() { _preloadedSkinLeases.clear(); }
    void ResetBots();
    Task<> SpawnBots(std::vector<BotDefinition> bots, CancellationToken token);

private:
    Task<> PreloadSkin(Handle<SkinModel> skin, CancellationToken token);
    Task<> SpawnBot(const BotDefinition& bot, CancellationToken token);

    CachedService<SkinViewConfigsProvider> _skinViewConfigsProvider;
    CachedService<ZoneManager> _zoneManager;
    std::vector<AnyAssetLease> _preloadedSkinLeases;
};

} // namespace Corvel
