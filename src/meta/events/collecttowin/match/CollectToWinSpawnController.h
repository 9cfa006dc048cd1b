#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/assets/AssetHandle.h"
#include "meta/events/collecttowin/CollectToWinStateModel.h"

#include <optional>
#include <string>

namespace Corvel {

class CollectToWinCollectibleView;
class CollectToWinInstanceSource;
class Spawnee;
class TemplateAsset;

/// Keeps the week's collectibles registered with the playground's spawn manager while the event runs, from a pool
/// of the week's template.
class CollectToWinSpawnController final : public AsyncBehaviour, public IService {
public:
    std::optional<CollectToWinStateModel> StateModel;
    int CollectibleCount = 4;
    bool IsSpawningEnabled = false;

    void OnServiceInitialize() override {}

    /// Follows the event's state; it does not wait.
    void TryUpdateSpawnManagerRegistrations();
    void DoCollect(CollectToWinCollectibleView& collectible);
    void ReleaseCollectible(CollectToWinCollectibleView& view);

private:
    void OnDispose() override;
    Task<> UpdateRegistrations(CancellationToken token);
    void Unregister();
    void ReleaseTemplate();

    Ref<Spawnee> _registeredCollectibleSpawnee;
    Ref<CollectToWinInstanceSource> _instanceSource;
    AssetHandle<TemplateAsset> _collectibleTemplateHandle;
    std::string _loadedCollectibleAssetGuid;
};

} // namespace Corvel
