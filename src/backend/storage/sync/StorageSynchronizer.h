#pragma once

#include "backend/storage/wire/SyncedStorageRecords.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Corvel::Backend {

class StorageContext;

/// One run of the protocol by which this installation confirms or takes the account's master role.
class StorageSynchronizer {
public:
    explicit StorageSynchronizer(StorageContext& context) : _context(context) {}

    /// Whether the network is to blame, going by the error and those nested in it.
    static bool IsTransportFailure(const std::exception_ptr& thrown);

    Task<> SynchronizeInternalAsync(std::int64_t syncAttemptId, CancellationToken token);

private:
    Task<> RunAsync(std::int64_t syncAttemptId, CancellationToken token);
    Task<SynchronizeResult> SynchronizeRpcWithRetryAsync(CancellationToken token);
    Task<> WaitForOtherDeviceAsync(CancellationToken token);
    Task<> RestoreMissingCopiesAsync(CancellationToken token);
    Task<> ApplyServerOverridesAsync(CancellationToken token);

    StorageContext& _context;
    SynchronizeResult _answer;
    int _syncWaitRetries = 0;
    int _syncWaitTotalMs = 0;
    std::string _syncWaitInstallationId;
};

} // namespace Corvel::Backend
