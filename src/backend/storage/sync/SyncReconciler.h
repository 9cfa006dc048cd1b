/*
 * Declares the pass that compares a backend answer with the local copies, deciding key by key and
 * holding back conflicts until every object has been seen.
 */
#pragma once

#include "backend/storage/model/IConflictResolver.h"
#include "backend/storage/sync/RemoteChanges.h"
#include "backend/storage/wire/SyncedStorageRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Backend {

class StorageContext;

/// Settles, key by key, what the backend handed to a device that is becoming the master against that device's copies.
class SyncReconciler {
public:
    SyncReconciler(StorageContext& context, const SynchronizeResult& answer)
        : _context(context), _changes(context), _answer(answer) {}

    Task<> ResolveAndApplySyncConflictsAsync(std::int64_t syncAttemptId, CancellationToken token);

private:
    // `Adopt` comes from `GatherAsync` alone, when a comparison is not possible or not needed;
    // `Classify` picks among the other four.
    enum class Verdict { Adopt, Ignore, FastForward, KeepLocal, Conflict };

    Task<Verdict> GatherAsync(std::string key, CancellationToken token);
    Verdict Classify(const std::string& key, const Ref<IStorageObject>& local, const Ref<IStorageObject>& remote);
    Task<> ApplyAsync(std::string key, Verdict verdict, CancellationToken token);
    Task<> ApplyAutoFastForwardAsync(RemoteChange change, CancellationToken token);
    Task<> ResolveConflictsAsync(std::int64_t syncAttemptId, CancellationToken token);
    RemoteChange ChangeOf(const std::string& key) const;

    StorageContext& _context;
    RemoteChanges _changes;
    // Held by reference, so the caller keeps the answer alive until the task has finished.
    const SynchronizeResult& _answer;
    // Filled by `Classify` and read once all keys are through.
    std::vector<ConflictInfo> _conflicts;
};

} // namespace Corvel::Backend
