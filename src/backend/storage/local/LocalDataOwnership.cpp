/*
 * Compares the signed-in account with the recorded owner of the local data, and wipes cached
 * objects and files when that is somebody else. The outcome is kept in the context as the verified
 * user, so that repeated checks for the same account return without reading the marker. A wipe
 * clears that value again, which forces the next check to run in full.
 */
#include "backend/storage/local/LocalDataOwnership.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"

namespace Corvel::Backend {
namespace {

// A blank owner is nobody, so unmarked files are kept: for owner "" and user "u1" this is false,
// and the marker is then written for "u1".
bool IsSomebodyElse(const std::string& owner, const std::string& userId) {
    return !Strings::IsBlank(owner) && owner != userId;
}

} // namespace

Task<> LocalDataOwnership::EnsureLocalDataOwnedByCurrentUserAsync(CancellationToken token) {
    // Copied once, so that the comparison, the marker and the verified user all mean the same
    // account across the awaits.
    const std::string userId = _context.UserId();
    if (Strings::IsBlank(userId) || userId == _context.OwnershipVerifiedUserId) {
        co_return;
    }
    const std::string owner = co_await ReadStorageOwnerAsync(token);
    if (IsSomebodyElse(owner, userId)) {
        CloudStorageLogger::Service().Warn("Local storage owner mismatch detected; wiping residual data before access "
                                           "under the current user (CWE-459).");
        ClearPersistentData();
    }
    // Has to follow the wipe, which deletes the marker along with the folder.
    if (owner != userId) {
        co_await WriteStorageOwnerAsync(userId, token);
    }
    _context.Conflicts.Reset();
    // Set last: a wipe clears it, and a marker that cannot be read throws before this point, so
    // the next call checks again.
    _context.OwnershipVerifiedUserId = userId;
}

Task<> LocalDataOwnership::InvalidatePreviousUserInternalAsync(CancellationToken token) {
    const std::string userId = _context.UserId();
    if (!Strings::IsBlank(userId) && IsSomebodyElse(Preferences::GetString(SyncedUserKey), userId)) {
        // This also removes the marker and the verified user, so the check below does not return
        // early but finds no owner and claims the empty folder.
        ClearPersistentData();
        Preferences::DeleteKey(SyncedUserKey);
        Preferences::Save();
    }
    co_await EnsureLocalDataOwnedByCurrentUserAsync(token);
}

void LocalDataOwnership::RecordSyncedUser() const {
    if (Preferences::GetString(SyncedUserKey) != _context.OwnershipVerifiedUserId) {
        Preferences::SetString(SyncedUserKey, _context.OwnershipVerifiedUserId);
        Preferences::SaveInBackground();
    }
}

void LocalDataOwnership::ClearPersistentData() {
    const std::vector<const StorageType*> invalidatedTypes = _context.Objects.Invalidate();
    _context.OwnershipVerifiedUserId.clear();
    _context.Conflicts.Reset();
    _context.Files.Wipe();
    // Raised last, so that handlers find the old objects and files already gone.
    OnStorageInvalidated.Raise(invalidatedTypes);
}

Task<std::string> LocalDataOwnership::ReadStorageOwnerAsync(CancellationToken token) {
    try {
        co_return co_await _context.Files.ReadOwnerAsync(token);
    } catch (const std::exception&) {
        // Taking it for absent would hand these files to whoever is signed in.
        CloudStorageLogger::Caught("Failed to read storage owner marker");
        throw;
    }
}

Task<> LocalDataOwnership::WriteStorageOwnerAsync(std::string userId, CancellationToken token) {
    try {
        co_await _context.Files.WriteOwnerAsync(userId, token);
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to write storage owner marker");
    }
}

} // namespace Corvel::Backend
