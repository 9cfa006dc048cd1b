/*
 * Takes the pools below its node through their start: they are collected on wake, initialised one
 * at a time, registered as scene services and then prewarmed. Pools added after wake are not
 * picked up. Waiters are released before prewarming, so a pool may still be filling when they go
 * on.
 */
#include "utils/pooling/ObjectPoolsManager.h"

#include "core/logging/VandorLogger.h"
#include "core/services/AbstractChildServiceController.h"
#include "core/services/ServiceController.h"

namespace Corvel {

Task<> ObjectPoolsManager::WaitForInitialization(CancellationToken token) const {
    return _initializationSource.GetTask().WithCancellation(token);
}

std::vector<Handle<IPool>> ObjectPoolsManager::GetPools() const {
    return Owner().GetAllInChildren<IPool>(Search::IncludeInactive);
}

void ObjectPoolsManager::OnWake() {
    const std::vector<Handle<IPool>> pools = GetPools();
    _pools.assign(pools.begin(), pools.end());
}

void ObjectPoolsManager::OnStart() {
    InitializeAsync(LifetimeToken()).Forget();
}

void ObjectPoolsManager::OnDispose() {
    _initializationSource.TrySetCancelled();
    DisposePools();
}

Task<> ObjectPoolsManager::InitializeAsync(CancellationToken token) {
    try {
        co_await ReadyPoolsAsync(token);
    } catch (const OperationCancelled&) {
        // Cancellation is kept apart from other failures: waiters are cancelled too, and nothing
        // is logged here.
        DisposePools();
        _initializationSource.TrySetCancelled();
        throw;
    } catch (const std::exception& failure) {
        DisposePools();
        // Waiters receive the exception itself, while this task logs it and ends normally.
        _initializationSource.TrySetException(std::current_exception());
        LogFailure("initialize", failure);
        co_return;
    }
    _initializationSource.TrySetResult();
    co_await PrewarmAsync(token);
}

Task<> ObjectPoolsManager::ReadyPoolsAsync(CancellationToken token) {
    co_await WaitUntil([this] { return _isServiceInitialized; }, token);
    co_await NextFrame(token);
    // A copy, because DisposePools may empty the member while a pool is being awaited.
    const std::vector<Ref<IPool>> pools = _pools;
    for (const Ref<IPool>& pool : pools) {
        co_await pool->Initialize(token);
    }
    // Set before the first registration, so that a failure partway through still makes
    // DisposePools unregister.
    _arePoolsRegistered = true;
    for (const Ref<IPool>& pool : pools) {
        ServiceController::Register(pool, ServiceLayers::Scene);
    }
}

// A failure here is only logged, and the pools after it are not prewarmed. All stay registered,
// and their variants build instances on demand.
Task<> ObjectPoolsManager::PrewarmAsync(CancellationToken token) {
    const std::vector<Ref<IPool>> pools = _pools;
    try {
        for (const Ref<IPool>& pool : pools) {
            co_await pool->Prewarm(token);
        }
    } catch (const std::exception& failure) {
        LogFailure("prewarm", failure);
    }
}

void ObjectPoolsManager::DisposePools() {
    // When every scene goes at once, the controller that held the pools may have gone first.
    const bool unregisters = std::exchange(_arePoolsRegistered, false) &&
                             ServiceController::GetServiceControllerByLayer(ServiceLayers::Scene);
    // The list is emptied first, so a second call, such as OnDispose after a failed start, finds
    // nothing to do.
    for (const Ref<IPool>& pool : std::exchange(_pools, {})) {
        if (unregisters) {
            ServiceController::Unregister(pool, ServiceLayers::Scene);
        }
        pool->Dispose();
    }
}

void ObjectPoolsManager::LogFailure(std::string_view step, const std::exception& failure) const {
    VandorLogger::LogError(fmt::format("[ObjectPoolsManager] Failed to {} pools: {}", step, failure.what()),
                           LogCategory::Pools, this);
}

} // namespace Corvel
