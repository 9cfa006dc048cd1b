/*
 * Keeps one spawnee registered with the spawn manager, backed by a pool of the current template.
 * Each update withdraws the old registration, reuses the template and pool while the asset key
 * stays the same, and registers a fresh copy of the state's spawnee. StateModel, CollectibleCount
 * and IsSpawningEnabled must be set before the update is called, since nothing here watches them
 * for changes. Views report back through DoCollect at the pickup and ReleaseCollectible after the
 * burst.
 */
#include "meta/events/collecttowin/match/CollectToWinSpawnController.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/assets/TemplateAsset.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnee.h"
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"
#include "meta/events/collecttowin/match/CollectToWinInstanceSource.h"

namespace Corvel {

void CollectToWinSpawnController::TryUpdateSpawnManagerRegistrations() {
    StartRoutine(UpdateRegistrations(LifetimeToken())).Forget();
}

Task<> CollectToWinSpawnController::UpdateRegistrations(CancellationToken token) {
    Unregister();
    if (!SpawnManager::IsEnabled() || !IsSpawningEnabled || !StateModel || !StateModel->collectibleModel) {
        // Leaving here keeps the template and pool, so that a later update with the same key can
        // reuse them.
        co_return;
    }
    // Copied, because StateModel may change or be cleared during the awaits below; for the same
    // reason it is checked again after them.
    const AssetReference key = StateModel->collectibleModel->templateReference;
    const bool reusable = _collectibleTemplateHandle.IsValid() && _collectibleTemplateHandle.Result() &&
                          _instanceSource && key.RuntimeKeyIsValid() && key.RuntimeKey == _loadedCollectibleAssetGuid;
    if (!reusable) {
        ReleaseTemplate();
        _collectibleTemplateHandle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(key, token);
        _loadedCollectibleAssetGuid = key.RuntimeKey;
        auto source = MakeRef<CollectToWinInstanceSource>(_collectibleTemplateHandle.Result());
        co_await source->InitializeAsync(CollectibleCount, token);
        // Stored only once initialized, so an update cut short leaves no half-prepared pool to
        // reuse.
        _instanceSource = source;
    }
    if (!StateModel || !StateModel->spawneeModel) {
        co_return;
    }
    const Ref<Spawnee> spawnee = StateModel->spawneeModel->CopyDefinition();
    // Set on the copy, so that the state's own spawnee keeps its values.
    spawnee->InstanceSource = _instanceSource;
    spawnee->CountPerLevel = static_cast<float>(CollectibleCount);
    _registeredCollectibleSpawnee = spawnee;
    if (const auto spawner = ServiceController::TryGet<SpawnManager>()) {
        spawner->RegisterSpawnee(spawnee);
    }
}

void CollectToWinSpawnController::Unregister() {
    if (!_registeredCollectibleSpawnee) {
        return;
    }
    if (const auto spawner = ServiceController::TryGet<SpawnManager>()) {
        spawner->UnregisterSpawnee(_registeredCollectibleSpawnee);
    }
    _registeredCollectibleSpawnee.Reset();
}

void CollectToWinSpawnController::ReleaseTemplate() {
    if (_instanceSource) {
        // The pool's views are made from the template, so they go before its handle is released.
        _instanceSource->Dispose();
        _instanceSource.Reset();
    }
    AssetLoadExtensions::SafeRelease(_collectibleTemplateHandle);
    _loadedCollectibleAssetGuid.clear();
}

void CollectToWinSpawnController::DoCollect(CollectToWinCollectibleView&) {
    AbstractHapticController::TryPlay(HapticGroups::Unlock, LegacyHapticGroups::Medium);
    EventBus::FireCollectToWinPickupCollected();
}

void CollectToWinSpawnController::ReleaseCollectible(CollectToWinCollectibleView& view) {
    if (_instanceSource) {
        _instanceSource->Return(&view);
    } else {
        DisposeNodeOf(&view);
    }
}

void CollectToWinSpawnController::OnDispose() {
    Unregister();
    ReleaseTemplate();
}

} // namespace Corvel
