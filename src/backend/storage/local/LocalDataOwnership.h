#pragma once

#include "backend/client/package/BackendEvent.h"
#include "backend/storage/model/IStorageObject.h"
#include "engine/async/Task.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

class StorageContext;

/// Sees to it that files written under one account are never read under another. Two things name their owner: a marker
/// beside them, and a preference that each completed synchronisation sets.
class LocalDataOwnership {
public:
    /// The preference that names the owner.
    static constexpr const char* SyncedUserKey = "nakama.storage.userId";

    explicit LocalDataOwnership(StorageContext& context) : _context(context) {}

    /// After a wipe, with the types whose cached objects it deleted.
    GuardedEvent<std::vector<const StorageType*>> OnStorageInvalidated{"OnStorageInvalidated"};

    /// Goes by the marker, once for each account. Fails if that cannot be read.
    Task<> EnsureLocalDataOwnedByCurrentUserAsync(CancellationToken token);
    /// Goes by both.
    Task<> InvalidatePreviousUserInternalAsync(CancellationToken token);
    void RecordSyncedUser() const;
    void ClearPersistentData();

private:
    Task<std::string> ReadStorageOwnerAsync(CancellationToken token);
    Task<> WriteStorageOwnerAsync(std::string userId, CancellationToken token);

    StorageContext& _context;
};

} // namespace Corvel::Backend
