#include "backend/storage/flush/FlushPipeline.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/flush/SequenceRecovery.h"
#include "backend/storage/serialization/StorageAncestorHash.h"
#include "backend/storage/serialization/SyncedStorageSerializer.h"
#include "backend/storage/sync/StorageSynchronizer.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/runtime/Time.h"
#include "sdk/core/async/ReaderWriterLockExecutor.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {
namespace {

constexpr int MaxSequenceConflictRetries = 16;
/// Two devices that flush at once could otherwise take the master role from each other for ever.
constexpr int MaxSynchronizations = 3;

bool Skip(const std::string& key, std::string_view check, bool& metric) {
    CloudStorageLogger::Service().Info(fmt::format("Skipping save for {} as object has not changed ({})", key, check));
    metric = true;
    return true;
}

} // namespace

FlushPipeline::FlushPipeline(StorageContext& context, FlushOperation operation)
    : _context(context),
      _operation(std::move(operation)),
      _backOff(context.Settings.MaxFlushRetries, context.Settings.RetryBaseDelayMs, context.Settings.RetryMaxDelayMs),
      _wasInitialized(context.IsSynced) {}

Task<FlushResult> FlushPipeline::FlushInternalWithResult(CancellationToken token) {
    const auto scope = _context.Files.BeginSerializationCacheScope();
    FlushResult result = co_await RunPassAsync(token);
    while (co_await RetryFlush(result, token)) {
        result = co_await RunPassAsync(token);
    }
    if (IsSuccessfulFlushStatus(result.Status)) {
        ClearDirtyForSuccessfulFlush();
        if (_synchronizations > 0) {
            result.Status = FlushStatus::SuccessAfterSync;
        }
    }
    co_return result;
}

Task<FlushResult> FlushPipeline::RunPassAsync(CancellationToken token) {
    _passStart = Clock::Monotonic();
    _storageObjectsForRemote.clear();
    _didWriteToLocalStorage = false;
    for (const Ref<IStorageObject>& obj : _operation.Objects) {
        co_await SaveLocalAsync(obj, token);
    }
    if (_storageObjectsForRemote.empty()) {
        const FlushStatus status = _didWriteToLocalStorage ? FlushStatus::SuccessLocalOnly : FlushStatus::Skipped;
        CloudStorageLogger::Service().Info(
            fmt::format("Nothing pushed, all objects are stale or local only ({})", Enum::Name(status)));
        co_return FlushResult{status};
    }
    try {
        co_return co_await PushAsync(token);
    } catch (const Sdk::ReentrantLockException&) {
        throw;
    } catch (const std::exception&) {
        co_return ReportRemoteFailure();
    }
}

Task<> FlushPipeline::SaveLocalAsync(Ref<IStorageObject> obj, CancellationToken token) {
    if (obj->IsDeleted()) {
        CloudStorageLogger::Service().Warn("Cannot flush deleted object " + obj->GetType().Name + ". Skipping.");
        co_return;
    }
    const StorageObjectDefinition& definition = _context.Definitions.GetDefinitionByType(obj->GetType());
    obj->OnBeforeSave();
    obj->InstallationId = _wasInitialized ? _context.InstallationId() : "";
    SyncedStorageObject remote{definition.Key, obj->Sequence, SyncedStorageSerializer::SerializeForRemote(*obj)};

    const bool didWrite =
        co_await WriteIfChangedAsync(definition, SyncedStorageSerializer::SerializeForLocal(*obj), token);
    _didWriteToLocalStorage |= didWrite;
    _context.Objects.Put(obj->GetType(), obj);
    if (!definition.LocalOnly && _wasInitialized &&
        (didWrite || ShouldRetryRemoteDespiteLocalSkip(*obj, remote.Data))) {
        _storageObjectsForRemote.push_back(std::move(remote));
    }
}

Task<bool> FlushPipeline::WriteIfChangedAsync(StorageObjectDefinition definition, std::string localJson,
                                              CancellationToken token) {
    try {
        if (co_await IsAlreadyStoredAsync(definition.Key, localJson, token)) {
            co_return false;
        }
        co_await _context.Files.WriteAsync(definition, localJson, token);
        co_return true;
    } catch (const std::exception& error) {
        const std::string label = "Failed to save to local storage for " + definition.Key;
        CloudStorageLogger::Caught(label);
        _context.Trackers.NotifyCriticalError("FailedToSaveLocal", error.what(), /*userDataSafe=*/false);
        throw FailedToSaveLocalError(label + ": " + error.what(), definition);
    }
}

// Three checks of rising cost. The first that knows what the file holds decides.
Task<bool> FlushPipeline::IsAlreadyStoredAsync(std::string key, std::string localJson, CancellationToken token) {
    if (const std::string* const stored = _context.Files.TryGetSerializationCacheEntry(key)) {
        co_return *stored == localJson&& Skip(key, "operation cache", _skips.ByOperationCache);
    }
    if (const auto hash = _context.Files.TryGetJsonHash(key)) {
        co_return hash == StorageAncestorHash::ComputeJsonHash(localJson) &&
            Skip(key, "hash cache", _skips.ByHashCache);
    }
    try {
        const std::string stored = co_await _context.Files.ReadAsync(key, token);
        co_return stored == localJson&& Skip(key, "disk compare", _skips.ByDiskCompare);
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to compare local storage for " + key);
        co_return false;
    }
}

// That the file is up to date says nothing about the backend: the flush that wrote it may never have got through.
bool FlushPipeline::ShouldRetryRemoteDespiteLocalSkip(const IStorageObject& obj, const Json& remoteJson) const {
    return _backOff.RetryCount() > 0 || obj.AncestorHash != StorageAncestorHash::Compute(remoteJson, obj.GetType());
}

Task<FlushResult> FlushPipeline::PushAsync(CancellationToken token) {
    const PutObjectsAtomicResult answer =
        co_await _context.GetClient().PutObjectsAtomicAsync(_context.InstallationId(), _storageObjectsForRemote, token);
    if (answer.Status == PutObjectStatus::SequenceOutOfOrder) {
        const std::string message = "Sequence out of order for one or more objects in atomic put.";
        CloudStorageLogger::Service().Warn(message);
        co_return FlushResult{.Status = FlushStatus::SequenceOutOfOrder,
                              .ErrorMessage = message,
                              .SequenceMismatches = answer.SequenceMismatches};
    }
    if (answer.Status == PutObjectStatus::SyncRequired) {
        if (_synchronizations == MaxSynchronizations) {
            throw std::runtime_error("Another device keeps taking over the storage");
        }
        co_await StorageSynchronizer(_context).SynchronizeInternalAsync(ConflictMediator::NoSyncAttempt, token);
        ++_synchronizations;
        co_return FlushResult{FlushStatus::SuccessAfterSync};
    }
    for (const SyncedStorageObject& pushed : _storageObjectsForRemote) {
        co_await AcceptPushedAsync(pushed);
    }
    CloudStorageLogger::Service().Info(
        fmt::format("Saved {} objects to remote storage atomically.", _storageObjectsForRemote.size()));
    NotifyWriteResults(/*success=*/true);
    co_return FlushResult{FlushStatus::Success};
}

Task<> FlushPipeline::AcceptPushedAsync(SyncedStorageObject pushed) {
    const StorageObjectDefinition& definition = *_context.Definitions.TryGetDefinitionByKey(pushed.Key);
    const Ref<IStorageObject> obj = _context.Objects.Find(*definition.Type);
    if (!obj) {
        co_return;
    }
    obj->Sequence = pushed.Sequence + 1;
    obj->AncestorHash = StorageAncestorHash::Compute(pushed.Data, *definition.Type);
    try {
        // The backend has it now, so no cancellation may leave the file behind.
        co_await _context.Files.WriteAsync(definition, SyncedStorageSerializer::SerializeForLocal(*obj), {});
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to update local storage with new sequence for " + pushed.Key);
    }
}

FlushResult FlushPipeline::ReportRemoteFailure() const {
    std::vector<std::string> keys;
    for (const SyncedStorageObject& queued : _storageObjectsForRemote) {
        keys.push_back(queued.Key);
    }
    const std::string label = "Failed to save to remote storage for keys: " + Strings::Join(keys, ", ");
    CloudStorageLogger::Caught(label);
    NotifyWriteResults(/*success=*/false);
    return {FlushStatus::LocalSavedRemoteFailed, label + ". Data saved locally.", std::current_exception()};
}

void FlushPipeline::NotifyWriteResults(bool success) const {
    for (const SyncedStorageObject& queued : _storageObjectsForRemote) {
        _context.Trackers.NotifyWriteResult(queued.Key, MillisecondsSince(_passStart),
                                            Utf::Length16(queued.Data.Dump()), success);
    }
}

Task<bool> FlushPipeline::RetryFlush(FlushResult result, CancellationToken token) {
    if (result.Status == FlushStatus::SequenceOutOfOrder) {
        if (++_sequenceConflictRetries > MaxSequenceConflictRetries) {
            CloudStorageLogger::Service().Error(
                fmt::format("Aborting flush after {} sequence conflict retries", MaxSequenceConflictRetries));
            co_return false;
        }
        SequenceRecovery recovery(_context, result.SequenceMismatches, _backOff.RetryCount());
        _operation.Objects = co_await recovery.RetrySequenceOutOfOrderAsync(_operation.Objects, token);
        co_return true;
    }
    if (result.Status != FlushStatus::LocalSavedRemoteFailed) {
        // A synchronisation need not have carried the objects to the backend.
        co_return result.Status == FlushStatus::SuccessAfterSync;
    }
    const auto delay = _backOff.TryDelay(token);
    if (!delay) {
        if (_backOff.RetryCount() > 0) {
            CloudStorageLogger::Service().Error(
                fmt::format("Maximum retry attempts ({}) reached, giving up", _backOff.MaxRetries()));
        }
        co_return false;
    }
    CloudStorageLogger::Service().Info(fmt::format("Retrying flush (attempt {}/{}) after {}ms back-off",
                                                   _backOff.RetryCount(), _backOff.MaxRetries(), delay->Milliseconds));
    co_await _context.WaitBeforeRetryAsync("Flush", *delay, _context.Settings.RetryMaxDelayMs, token);
    co_return true;
}

void FlushPipeline::ClearDirtyForSuccessfulFlush() const {
    for (const Ref<IStorageObject>& obj : _operation.Objects) {
        const bool isStillOwedToBackend = !_wasInitialized &&
                                          !_context.Definitions.GetDefinitionByType(obj->GetType()).LocalOnly &&
                                          !StorageAncestorHash::LocalUnchanged(*obj);
        if (!obj->IsDeleted() && !isStillOwedToBackend) {
            _context.Objects.ClearDirtyIfUnchanged(obj->GetType(), _operation.DirtyVersionsAtStart);
        }
    }
}

} // namespace Corvel::Backend
