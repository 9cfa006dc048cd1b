#include "backend/storage/StorageService.h"

#include "backend/client/package/BackendWaits.h"
#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/local/StorageLoader.h"
#include "backend/storage/sync/StorageSynchronizer.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr std::ptrdiff_t FlushBatchSize = 30;

Ref<Sdk::ReaderWriterLockExecutor> MakeExecutor() {
    return MakeRef<Sdk::ReaderWriterLockExecutor>("ISyncedStorageClient", /*detectReentrance=*/true);
}

} // namespace

StorageService::StorageService(const StorageDependencies& dependencies)
    : _context(dependencies), _rwLock(MakeExecutor()) {}

void StorageService::SubscribeOnSynced(Object& owner, Action subscriber) {
    if (!subscriber) {
        return;
    }
    _onSynced.Subscribe(&owner, subscriber);
    try {
        if (IsSynced()) {
            subscriber();
        }
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("OnSynced subscriber threw");
    }
}

Task<Ref<IStorageObject>> StorageService::LoadObjectAsync(const StorageType& type, CancellationToken token) {
    const StorageObjectDefinition& definition = _context.Definitions.GetDefinitionByType(type);
    return AcquireRwLock()->ExecuteWriteAsync<Ref<IStorageObject>>(
        [self = Ref<StorageService>(this), &definition](CancellationToken inner) {
            return self->LoadAsyncInternal(definition, inner);
        },
        {}, token);
}

Task<Ref<IStorageObject>> StorageService::LoadAsyncInternal(StorageObjectDefinition definition,
                                                            CancellationToken token) {
    co_await _ownership.EnsureLocalDataOwnedByCurrentUserAsync(token);
    if (const auto cached = _context.Objects.Find(*definition.Type)) {
        co_return cached;
    }
    try {
        const LoadResult result = co_await StorageLoader(_context, definition).LoadAsyncInternalWithResult(token);
        if (result.Status == LoadStatus::UnrecoverableLocalError) {
            throw std::runtime_error(result.ErrorMessage);
        }
        _context.Objects.NoteIssued(result.Object);
        if (_context.Settings.EnableObjectCache) {
            _context.Objects.Put(*definition.Type, result.Object);
        }
        co_return result.Object;
    } catch (const std::exception& error) {
        CloudStorageLogger::Service().Error(
            fmt::format("Failed to load object {}: {}", definition.Type->Name, error.what()));
        throw;
    }
}

Task<> StorageService::SynchronizeAsync(CancellationToken token) {
    if (IsSynced()) {
        CloudStorageLogger::Service().Warn("Already initialized.");
        return {};
    }
    _context.RequireClient();
    RequireUser("synchronize");
    return SynchronizeAsyncCore(token);
}

Task<> StorageService::EnsureSyncedAsync(CancellationToken token) {
    return IsSynced() ? ReSynchronizeAsyncCore(token) : SynchronizeAsync(token);
}

Task<SyncWaitResult> StorageService::WaitUntilSyncedAsync() const {
    return IsSynced() ? FromResult(SyncWaitResult::Synced) : _syncWaiters.GetTask();
}

Task<> StorageService::InvalidatePreviousUserDataAsync(CancellationToken token) {
    RequireUser("invalidate");
    return PrepareSyncPrologue()->ExecuteWriteAsync(
        [self = Ref<StorageService>(this)](CancellationToken inner) {
            return self->_ownership.InvalidatePreviousUserInternalAsync(inner);
        },
        {}, token);
}

void StorageService::RequireUser(const char* action) const {
    if (!_context.IsUserAuthenticated()) {
        throw std::logic_error("Server is not authenticated, ensure to connect to Nakama first!");
    }
    if (Strings::IsBlank(_context.UserId())) {
        throw std::logic_error(fmt::format(
            "Authenticated session has no user id; refusing to {} to avoid cross-account local data leaks.", action));
    }
}

Task<> StorageService::SynchronizeAsyncCore(CancellationToken token) {
    const Ref<Executor> executor = PrepareSyncPrologue();
    const std::int64_t syncAttemptId = ++_lastSyncAttemptId;
    try {
        co_await executor->ExecuteWriteAsync(
            [this, syncAttemptId](CancellationToken inner) { return RunSynchronizationAsync(syncAttemptId, inner); },
            {}, token);
    } catch (...) {
        AbandonAttempt(syncAttemptId);
        if (!IsCancellation(std::current_exception())) {
            DrainSyncWaiters().TrySetResult(SyncWaitResult::Failed);
            _onSyncFailed.Raise(std::current_exception());
        }
        throw;
    }
    if (_rwLock != executor) {
        CloudStorageLogger::Service().Warn(
            "SynchronizeAsync completed against a superseded executor; concurrent ShutdownAsync/ReSynchronizeAsync "
            "took precedence. Skipping flip and subscriber invocation. Dropping pending conflict-resolution "
            "notifications.");
        AbandonAttempt(syncAttemptId);
        co_return;
    }
    _context.Conflicts.ConfirmAttempt(syncAttemptId);
    DrainSyncWaiters().TrySetResult(SyncWaitResult::Synced);
    _onSynced.Raise();
    co_await DrainConflictNotificationsAsync();
    CloudStorageLogger::Service().Info("Initialization complete.");
}

Task<> StorageService::RunSynchronizationAsync(std::int64_t syncAttemptId, CancellationToken token) {
    const Ref<Executor> executor = _rwLock;
    co_await _ownership.InvalidatePreviousUserInternalAsync(token);
    co_await StorageSynchronizer(_context).SynchronizeInternalAsync(syncAttemptId, token);
    _ownership.RecordSyncedUser();
    // Before the executor moves on, so that the loads and flushes that are queued behind already reach the backend.
    _context.IsSynced = _rwLock == executor;
}

Task<> StorageService::ReSynchronizeAsyncCore(CancellationToken token) {
    token.ThrowIfCancelled();
    co_await ShutdownAsync(/*clearData=*/false);
    token.ThrowIfCancelled();
    co_await SynchronizeAsync(token);
    CloudStorageLogger::Service().Info("Re-initialization complete.");
}

CompletionSource<SyncWaitResult> StorageService::DrainSyncWaiters() {
    return std::exchange(_syncWaiters, {});
}

void StorageService::AbandonAttempt(std::int64_t syncAttemptId) {
    _context.Conflicts.ClearPendingConflictNotificationsForAttempt(syncAttemptId);
    DrainConflictNotificationsAsync().Forget();
}

// A coroutine of its own, since that keeps the service alive for an observer that takes its time.
Task<> StorageService::DrainConflictNotificationsAsync() {
    co_await _context.Conflicts.TryDrainConflictNotificationsAsync();
}

Task<FlushResult> StorageService::Flush(Ref<IStorageObject> obj, CancellationToken token) {
    if (!obj) {
        throw std::invalid_argument("obj cannot be null");
    }
    if (obj->IsDeleted()) {
        throw std::logic_error("Cannot flush deleted object: " + obj->GetType().Name);
    }
    _context.Definitions.GetDefinitionByType(obj->GetType());
    _context.Objects.NoteIssued(obj);
    return FlushThenDrainAsync(AcquireRwLock(), {{obj}, _context.Objects.Dirty()}, token);
}

void StorageService::MarkDirty(const IStorageObject& obj) {
    if (!obj.IsDeleted()) {
        _context.Objects.MarkDirty(*_context.Definitions.GetDefinitionByType(obj.GetType()).Type);
    }
}

Task<FlushResult> StorageService::FlushDirty(CancellationToken token) {
    AcquireRwLock();
    const std::vector<Ref<IStorageObject>> objects = TakeStockOfDirtyObjects();
    const StorageObjectCache::DirtyVersions dirtyVersionsAtStart = _context.Objects.Dirty();
    const std::ptrdiff_t batchSize = _context.Settings.EnableFlushBatching ? FlushBatchSize : 1;
    FlushResult merged;
    for (auto first = objects.begin(); first != objects.end();) {
        const auto last = first + std::min(batchSize, objects.end() - first);
        const FlushOperation batch{{first, last}, dirtyVersionsAtStart};
        merged = MergeFlushResults(merged, co_await FlushThenDrainAsync(AcquireRwLock(), batch, token));
        first = last;
    }
    co_return merged;
}

Task<FlushResult> StorageService::FlushDirtyNow() {
    AcquireRwLock();
    return _flushNow.Request([self = Ref<StorageService>(this)] { return self->FlushDirty(); });
}

std::vector<Ref<IStorageObject>> StorageService::TakeStockOfDirtyObjects() {
    std::vector<Ref<IStorageObject>> objects;
    for (const auto& [type, version] : StorageObjectCache::DirtyVersions(_context.Objects.Dirty())) {
        const Ref<IStorageObject> cached = _context.Objects.Find(*type);
        if (cached && !cached->IsDeleted()) {
            objects.push_back(cached);
            continue;
        }
        _context.Objects.ClearDirty(*type);
        CloudStorageLogger::Service().Warn(
            fmt::format("Skipping dirty flush for {}: {}.", type->Name,
                        cached ? "cached instance is deleted" : "type is not present in the object cache"));
    }
    std::ranges::sort(objects, {}, [](const Ref<IStorageObject>& obj) { return obj->GetType().Name; });
    return objects;
}

Task<FlushResult> StorageService::FlushThenDrainAsync(Ref<Executor> executor, FlushOperation operation,
                                                      CancellationToken token) {
    const Task<FlushResult> write = executor->ExecuteWriteAsync<FlushResult>(
        [this, operation](CancellationToken inner) { return RunFlushAsync(operation, inner); }, {}, token);
    co_await BackendWaits::Ended(write);
    co_await DrainConflictNotificationsAsync();
    co_return write.Result();
}

Task<FlushResult> StorageService::RunFlushAsync(FlushOperation operation, CancellationToken token) {
    const double start = Clock::Monotonic();
    co_await _ownership.EnsureLocalDataOwnedByCurrentUserAsync(token);
    FlushPipeline pipeline(_context, operation);
    const Task<FlushResult> run = pipeline.FlushInternalWithResult(token);
    co_await BackendWaits::Ended(run);

    // The pipeline caches its objects whatever the setting, since that is how the backend's changes reach them.
    if (!_context.Settings.EnableObjectCache) {
        for (const Ref<IStorageObject>& obj : operation.Objects) {
            _context.Objects.Put(obj->GetType(), nullptr);
        }
    }
    FlushResult result = run.Result();
    if (_context.Settings.EnableFlushMetrics) {
        _metrics.RecordFlushMetrics(MillisecondsSince(start), pipeline.Skips(), _context.Settings.CaptureRate);
    }
    co_return result;
}

Ref<StorageService::Executor> StorageService::AcquireRwLock() const {
    if (!_rwLock) {
        throw std::logic_error("Storage service has been shut down. Call SynchronizeAsync to re-initialize.");
    }
    return _rwLock;
}

Ref<StorageService::Executor> StorageService::PrepareSyncPrologue() {
    if (!_rwLock) {
        _rwLock = MakeExecutor();
        _rwLock->ExecuteWriteAsync([stopping = _stopping](CancellationToken) { return BackendWaits::Ended(stopping); })
            .Forget();
        CloudStorageLogger::Service().Info("ReaderWriterLockExecutor recreated after shutdown");
    }
    return _rwLock;
}

Task<> StorageService::ShutdownAsync(bool clearData) {
    _context.IsSynced = false;
    if (clearData) {
        DrainSyncWaiters().TrySetCancelled();
        _onSynced.Clear();
        _onSyncFailed.Clear();
        OnStorageInvalidated().Clear();
    }
    // Those whose operations are cancelled resume inside the stop, and may synchronise again from there.
    const CompletionSource<> stopped;
    const Task<> earlierStop = std::exchange(_stopping, stopped.GetTask());
    const Task<> stop = StopAsync(earlierStop, std::exchange(_rwLock, nullptr), clearData);
    stop.OnCompleted([stopped] { stopped.TrySetResult(); });
    return stop;
}

Task<> StorageService::StopAsync(Task<> earlierStop, Ref<Executor> executor, bool clearData) {
    if (executor) {
        co_await executor->ShutdownAsync();
    }
    co_await earlierStop;
    _context.Conflicts.ClearPendingConflictNotifications();
    if (clearData) {
        CloudStorageLogger::Service().Info("Clearing data during shutdown...");
        _ownership.ClearPersistentData();
    }
}

void StorageService::Dispose() {
    if (_rwLock) {
        _rwLock->Dispose();
    }
    _context.Objects.Clear();
    DrainSyncWaiters().TrySetCancelled();
}

} // namespace Corvel::Backend
