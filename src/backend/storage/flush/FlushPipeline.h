#pragma once

#include "backend/storage/flush/FlushMetrics.h"
#include "backend/storage/local/StorageObjectCache.h"
#include "backend/storage/model/FlushResult.h"
#include "backend/storage/wire/SyncedStorageRecords.h"
#include "sdk/core/async/BackOff.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

class StorageContext;

/// What one run of the pipeline works on.
struct FlushOperation {
    std::vector<Ref<IStorageObject>> Objects;
    StorageObjectCache::DirtyVersions DirtyVersionsAtStart;
};

/// One flush. Each pass writes the objects whose files differ and sends, in one atomic put, those that the backend
/// lacks. A refusal or a network failure leads to another pass.
class FlushPipeline {
public:
    FlushPipeline(StorageContext& context, FlushOperation operation);

    /// Fails with `FailedToSaveLocalError` when a file cannot be written; nothing is sent then.
    Task<FlushResult> FlushInternalWithResult(CancellationToken token);
    FlushSkips Skips() const { return _skips; }

private:
    Task<FlushResult> RunPassAsync(CancellationToken token);
    Task<> SaveLocalAsync(Ref<IStorageObject> obj, CancellationToken token);
    /// Answers whether it had to write.
    Task<bool> WriteIfChangedAsync(StorageObjectDefinition definition, std::string localJson, CancellationToken token);
    Task<bool> IsAlreadyStoredAsync(std::string key, std::string localJson, CancellationToken token);
    bool ShouldRetryRemoteDespiteLocalSkip(const IStorageObject& obj, const Json& remoteJson) const;

    Task<FlushResult> PushAsync(CancellationToken token);
    Task<> AcceptPushedAsync(SyncedStorageObject pushed);
    FlushResult ReportRemoteFailure() const;
    void NotifyWriteResults(bool success) const;

    /// Answers whether to run another pass.
    Task<bool> RetryFlush(FlushResult result, CancellationToken token);
    void ClearDirtyForSuccessfulFlush() const;

    StorageContext& _context;
    FlushOperation _operation;
    Sdk::BackOff _backOff;
    FlushSkips _skips;
    int _sequenceConflictRetries = 0;
    int _synchronizations = 0;

    // Of the current pass.
    std::vector<SyncedStorageObject> _storageObjectsForRemote;
    bool _didWriteToLocalStorage = false;
    double _passStart = 0;
    /// Unlike the service's own flag, a shut-down does not change this half-way.
    bool _wasInitialized;
};

} // namespace Corvel::Backend
