#pragma once

#include "backend/storage/CloudStorageSettings.h"
#include "backend/storage/StorageDependencies.h"
#include "backend/storage/StorageTrackerRegistry.h"
#include "backend/storage/local/StorageDefinitions.h"
#include "backend/storage/local/StorageFiles.h"
#include "backend/storage/local/StorageObjectCache.h"
#include "backend/storage/sync/ConflictMediator.h"
#include "backend/storage/wire/ISyncedStorageClient.h"
#include "sdk/core/async/BackOff.h"

#include <string>

namespace Corvel::Backend {

/// The state that the operations of one `StorageService` share. They run one at a time, on the main thread.
class StorageContext {
public:
    explicit StorageContext(const StorageDependencies& dependencies);

    /// Throws `std::logic_error` until the client is ready.
    void RequireClient() const;
    /// Cancels an operation that another sign-in has overtaken, as its calls would reach that other account.
    ISyncedStorageClient& GetClient() const;
    std::string InstallationId() const;
    bool IsUserAuthenticated() const;
    std::string UserId() const;

    /// Waits out the delay and then, while offline, for the network: `budgetMs` for both together.
    Task<> WaitBeforeRetryAsync(std::string what, Sdk::BackOffDelay delay, int budgetMs, CancellationToken token) const;

private:
    StorageDependencies _dependencies;

public:
    const CloudStorageSettings& Settings;
    const StorageTrackerRegistry& Trackers;
    const StorageDefinitions Definitions;
    StorageFiles Files;
    StorageObjectCache Objects;
    ConflictMediator Conflicts;
    /// Whose the files were last found to be; empty after a wipe.
    std::string OwnershipVerifiedUserId;
    bool IsSynced = false;
};

/// Whole milliseconds since a reading of `Clock::Monotonic`.
int MillisecondsSince(double start);

} // namespace Corvel::Backend
