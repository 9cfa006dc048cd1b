/*
 * Runs one synchronisation: asks the server for a status, waits while another device is syncing,
 * then acts on the answer. A device becoming master hands over to SyncReconciler; otherwise
 * missing copies are restored and overrides applied. SyncCompletion follows unless the device was
 * already master. The last answer and the wait counters are members shared by these steps, so the
 * waiting limit covers the whole life of the instance.
 */
#include "backend/storage/sync/StorageSynchronizer.h"

#include "backend/client/package/BackendWaits.h"
#include "backend/client/transport/RpcError.h"
#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/sync/RemoteChanges.h"
#include "backend/storage/sync/SyncCompletion.h"
#include "backend/storage/sync/SyncReconciler.h"
#include "engine/data/DateTime.h"
#include "sdk/core/async/ReaderWriterLockExecutor.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Corvel::Backend {
namespace {

constexpr double MinLockWaitMs = 1'000;
constexpr double MaxLockWaitMs = 60'000;

} // namespace

bool StorageSynchronizer::IsTransportFailure(const std::exception_ptr& thrown) {
    // The whole chain is searched because a transport error may be wrapped in another one.
    return std::ranges::any_of(CauseChain(thrown), [](const std::exception_ptr& cause) {
        return HasStatus(cause, RpcStatus::Cancelled) || HasStatus(cause, RpcStatus::DeadlineExceeded) ||
               HasStatus(cause, RpcStatus::Unavailable);
    });
}

Task<> StorageSynchronizer::SynchronizeInternalAsync(std::int64_t syncAttemptId, CancellationToken token) {
    try {
        co_await RunAsync(syncAttemptId, token);
    } catch (const Sdk::ReentrantLockException&) {
        // This handler has to stand before the general one, which would log the error and report
        // it as a critical failure.
        throw;
    } catch (const std::exception& error) {
        // The cause decides only how the failure is logged; the notification and the rethrow
        // happen either way.
        if (IsTransportFailure(std::current_exception())) {
            CloudStorageLogger::Service().Warn(fmt::format("Synchronization failed on the network: {}", error.what()));
        } else {
            CloudStorageLogger::Caught("Synchronization failed");
        }
        _context.Trackers.NotifyCriticalError("SynchronizationFailed", error.what(), /*userDataSafe=*/true);
        throw;
    }
}

Task<> StorageSynchronizer::RunAsync(std::int64_t syncAttemptId, CancellationToken token) {
    _answer = co_await SynchronizeRpcWithRetryAsync(token);
    while (_answer.Status == SynchronizeStatus::OtherDeviceSyncing) {
        co_await WaitForOtherDeviceAsync(token);
        // Each call starts with a fresh back-off, whereas the count of waits for other devices
        // keeps growing across the loop.
        _answer = co_await SynchronizeRpcWithRetryAsync(token);
    }

    if (_answer.Status == SynchronizeStatus::DeviceBecomingMaster) {
        co_await SyncReconciler(_context, _answer).ResolveAndApplySyncConflictsAsync(syncAttemptId, token);
    } else {
        // Restoring comes before the overrides. An override applied to a missing copy would store
        // an object that could then pass for the device's own content, and the backend's data
        // would not be fetched.
        co_await RestoreMissingCopiesAsync(token);
        co_await ApplyServerOverridesAsync(token);
    }
    // Reported only if there was a wait. The id is that of the device waited for last, while the
    // count and the time cover all waits.
    if (_syncWaitRetries > 0) {
        _context.Trackers.NotifySyncWaitCompleted(_syncWaitInstallationId, _syncWaitRetries, _syncWaitTotalMs);
    }
    if (_answer.Status != SynchronizeStatus::AlreadyMaster) {
        co_await SyncCompletion(_context, _answer).CompleteSynchronizationAsync(token);
    }
}

Task<SynchronizeResult> StorageSynchronizer::SynchronizeRpcWithRetryAsync(CancellationToken token) {
    const CloudStorageSettings& settings = _context.Settings;
    Sdk::BackOff backOff(settings.MaxSyncRetries, settings.SyncRetryBaseDelayMs, settings.SyncRetryMaxDelayMs);
    while (true) {
        std::string failure;
        try {
            co_return co_await _context.GetClient().SynchronizeAsync(_context.InstallationId(), token);
        } catch (const std::exception& error) {
            // Any standard exception is retried, not just transport failures. With no retries
            // configured the first error is rethrown without the warning about giving up.
            if (backOff.IsExhausted()) {
                if (backOff.RetryCount() > 0) {
                    CloudStorageLogger::Service().Warn(
                        fmt::format("Maximum sync retry attempts ({}) reached, giving up", backOff.MaxRetries()));
                }
                throw;
            }
            // The message is kept for use after the handler, because C++ does not allow co_await
            // inside a catch block.
            failure = error.what();
        }
        // An exhausted back-off has already left through the rethrow above, so a delay is expected
        // here.
        const Sdk::BackOffDelay delay = backOff.TryDelay(token).value();
        CloudStorageLogger::Service().Warn(
            fmt::format("Sync RPC failed: {}. Retrying (attempt {}/{}) after {}ms back-off", failure,
                        backOff.RetryCount(), backOff.MaxRetries(), delay.Milliseconds));
        co_await _context.WaitBeforeRetryAsync("Sync", delay, settings.SyncRetryMaxDelayMs, token);
    }
}

Task<> StorageSynchronizer::WaitForOtherDeviceAsync(CancellationToken token) {
    if (!_answer.ActiveSync) {
        throw std::runtime_error("No active sync data returned from server");
    }
    // Tested before waiting: with a limit of 3, three waits are made and a fourth
    // OtherDeviceSyncing answer throws.
    if (_syncWaitRetries >= _context.Settings.MaxSyncWaitRetries) {
        throw std::runtime_error(fmt::format("Aborting synchronization after {} OtherDeviceSyncing waits (limit {}); "
                                             "another device held the sync lock too long",
                                             _syncWaitRetries, _context.Settings.MaxSyncWaitRetries));
    }
    const TimeSpan remaining = DateTime::FromUnixSeconds(_answer.ActiveSync->DeadlineUnix) - DateTime::UtcNow();
    // A deadline 300 ms away gives 1000 ms, one 90 s away gives 60000 ms, and one already past
    // gives 1000 ms. The lower bound keeps a stale deadline or a skewed clock from causing a rapid
    // series of calls, and the clamp comes before the cast so that the value fits an int.
    const int waitTimeMs = static_cast<int>(std::clamp(remaining.TotalMilliseconds(), MinLockWaitMs, MaxLockWaitMs));
    co_await BackendWaits::Milliseconds(waitTimeMs, token);
    // Counted after the await, so a wait that ends in an exception is not included.
    ++_syncWaitRetries;
    _syncWaitTotalMs += waitTimeMs;
    _syncWaitInstallationId = _answer.ActiveSync->SyncingInstallationId;
}

// The master is sent no objects, but it may have lost its files. A default in their place, once changed or overridden,
// would replace the account's data.
Task<> StorageSynchronizer::RestoreMissingCopiesAsync(CancellationToken token) {
    RemoteChanges changes(_context);
    std::vector<std::string> missingKeys;
    for (const auto& [key, metadata] : _answer.Metadata) {
        const StorageObjectDefinition* const definition = _context.Definitions.TryGetDefinitionByKey(key);
        // The cheap tests come first, so local copies are looked up only for known, shared keys
        // with a sequence above 0.
        if (definition && !definition->LocalOnly && metadata.Sequence > 0 &&
            !co_await changes.HasLocalCopyAsync(*definition, token)) {
            missingKeys.push_back(key);
        }
    }
    if (missingKeys.empty()) {
        co_return;
    }
    // All missing keys go into one request. The result stays in this frame, which keeps the
    // pointers passed below valid during each await.
    const GetObjectsResult fetched = co_await _context.GetClient().GetObjectsAsync(missingKeys, token);
    for (const auto& [key, remote] : fetched.Objects) {
        // This takes the backend's content, unless the game has changed its default in the meantime.
        co_await changes.ApplyLocalWithRemoteSequenceAsync({.Key = key, .Object = &remote}, token);
    }
}

Task<> StorageSynchronizer::ApplyServerOverridesAsync(CancellationToken token) {
    RemoteChanges changes(_context);
    for (const auto& [key, serverOverride] : _answer.ServerOverrides) {
        // Exceptions are not caught here: an override that fails with one ends the run before
        // SyncCompletion. The pointer refers into _answer, which must not be replaced during this
        // loop.
        co_await changes.ProcessServerOverrideAsync({.Key = key, .Override = &serverOverride}, token);
    }
}

} // namespace Corvel::Backend
