#pragma once

#include "backend/client/package/BackendEvent.h"
#include "backend/storage/IStorageService.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/flush/FlushCoalescer.h"
#include "backend/storage/flush/FlushMetrics.h"
#include "backend/storage/flush/FlushPipeline.h"
#include "backend/storage/local/LocalDataOwnership.h"
#include "sdk/core/async/ReaderWriterLockExecutor.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace Corvel::Backend {

enum class SyncWaitResult { Synced, Failed };

/// The synchronised storage. It queues each load, flush, purge and synchronisation on one executor, so that none sees
/// another half done, and tells the subscribers afterwards, when they may use the storage themselves.
class StorageService final : public Object, public IStorageService {
public:
    explicit StorageService(const StorageDependencies& dependencies);

    bool IsSynced() const { return _context.IsSynced; }
    bool IsShutDown() const override { return !_rwLock; }
    void SubscribeOnSynced(Object& owner, Action subscriber) override;
    void UnsubscribeOnSynced(Object& owner) override { _onSynced.UnsubscribeAll(owner); }
    /// Not raised for a cancellation.
    GuardedEvent<std::exception_ptr>& OnSyncFailed() { return _onSyncFailed; }
    GuardedEvent<std::vector<const StorageType*>>& OnStorageInvalidated() { return _ownership.OnStorageInvalidated; }

    Task<> SynchronizeAsync(CancellationToken token = {}) override;
    Task<> EnsureSyncedAsync(CancellationToken token = {}) override;
    /// Ends with the next synchronisation, or at once when there has been one. A wiping shut-down cancels it.
    Task<SyncWaitResult> WaitUntilSyncedAsync() const;
    /// Wipes the local data if it is another account's than the one that is signed in.
    Task<> InvalidatePreviousUserDataAsync(CancellationToken token = {});

    Task<FlushResult> Flush(Ref<IStorageObject> obj, CancellationToken token = {}) override;
    void MarkDirty(const IStorageObject& obj) override;
    /// Unlike `FlushDirtyNow` it neither joins other requests nor turns errors into a result.
    Task<FlushResult> FlushDirty(CancellationToken token = {});
    Task<FlushResult> FlushDirtyNow() override;

    Task<> ShutdownAsync(bool clearData) override;
    void Dispose() override;

private:
    using Executor = Sdk::ReaderWriterLockExecutor;

    Task<Ref<IStorageObject>> LoadObjectAsync(const StorageType& type, CancellationToken token) override;
    Task<Ref<IStorageObject>> LoadAsyncInternal(StorageObjectDefinition definition, CancellationToken token);

    void RequireUser(const char* action) const;
    Task<> SynchronizeAsyncCore(CancellationToken token);
    Task<> RunSynchronizationAsync(std::int64_t syncAttemptId, CancellationToken token);
    Task<> ReSynchronizeAsyncCore(CancellationToken token);
    CompletionSource<SyncWaitResult> DrainSyncWaiters();
    void AbandonAttempt(std::int64_t syncAttemptId);
    Task<> DrainConflictNotificationsAsync();

    Task<FlushResult> FlushThenDrainAsync(Ref<Executor> executor, FlushOperation operation, CancellationToken token);
    Task<FlushResult> RunFlushAsync(FlushOperation operation, CancellationToken token);
    std::vector<Ref<IStorageObject>> TakeStockOfDirtyObjects();

    Ref<Executor> AcquireRwLock() const;
    /// The same, but it makes a new one after a shut-down.
    Ref<Executor> PrepareSyncPrologue();
    Task<> StopAsync(Task<> earlierStop, Ref<Executor> executor, bool clearData);

    StorageContext _context;
    LocalDataOwnership _ownership{_context};
    FlushCoalescer _flushNow;
    FlushMetrics _metrics;
    /// Empty while shut down.
    Ref<Executor> _rwLock;
    /// The latest shut-down. A new executor starts nothing before that has ended.
    Task<> _stopping;
    std::int64_t _lastSyncAttemptId = 0;
    CompletionSource<SyncWaitResult> _syncWaiters;
    GuardedEvent<> _onSynced{"OnSynced"};
    GuardedEvent<std::exception_ptr> _onSyncFailed{"OnSyncFailed"};
};

} // namespace Corvel::Backend
