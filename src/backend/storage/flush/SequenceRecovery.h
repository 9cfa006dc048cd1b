#pragma once

#include "backend/storage/model/IConflictResolver.h"
#include "backend/storage/sync/RemoteChanges.h"
#include "backend/storage/wire/SyncedStorageRecords.h"

#include <cstdint>
#include <vector>

namespace Corvel::Backend {

class StorageContext;

/// Repairs the objects of a put that the backend refused for their sequences. Each either becomes the backend's copy,
/// or keeps its content and gets the sequence after the backend's.
class SequenceRecovery {
public:
    /// `mismatches` has the sequences that the backend holds. When it names no key, it means them all.
    SequenceRecovery(StorageContext& context, ByStorageKey<std::int64_t> mismatches, int retryIndex)
        : _context(context), _changes(context), _mismatches(std::move(mismatches)), _retryIndex(retryIndex) {}

    /// Answers the objects that are still to be flushed.
    Task<std::vector<Ref<IStorageObject>>> RetrySequenceOutOfOrderAsync(std::vector<Ref<IStorageObject>> objects,
                                                                        CancellationToken token);

private:
    Task<> FetchRemoteCopiesAsync(std::vector<Ref<IStorageObject>> affected, CancellationToken token);
    Ref<IStorageObject> TryReadRemoteCopy(const StorageObjectDefinition& definition) const;
    Task<> RepairAsync(Ref<IStorageObject> local, CancellationToken token);
    Task<> ResolveDivergedAsync(CancellationToken token);
    Task<bool> TryAdoptRemoteChangeAsync(Ref<IStorageObject> local, CancellationToken token);
    std::int64_t BackendSequence(const IStorageObject& local) const;
    const StorageObjectDefinition& DefinitionOf(const IStorageObject& obj) const;

    StorageContext& _context;
    RemoteChanges _changes;
    ByStorageKey<std::int64_t> _mismatches;
    int _retryIndex;
    ByStorageKey<SyncedStorageObject> _remoteByKey;
    std::vector<ConflictInfo> _diverged;
    std::vector<Ref<IStorageObject>> _remaining;
};

} // namespace Corvel::Backend
