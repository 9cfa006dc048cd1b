/*
 * Asks the game's resolver how to settle conflicts, and queues word of the decisions until it may
 * be delivered. A queued entry carries the id of the synchronisation it waits for: confirming that
 * attempt resets the id to NoSyncAttempt, while clearing it drops the entry. Delivery is a
 * separate step, which uses the resolver cached earlier and does not ask the registry for one.
 */
#include "backend/storage/sync/ConflictMediator.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/model/StorageTypeRegistry.h"

namespace Corvel::Backend {

Task<ConflictResolution> ConflictMediator::ResolveConflictAsync(std::vector<ConflictInfo> conflicts,
                                                                CancellationToken token) {
    if (!_conflictResolverInstance) {
        _conflictResolverInstance = _registry->ConflictResolver();
    }
    // This pointer keeps the resolver alive while it is awaited, even if Reset drops the member
    // meanwhile.
    const auto resolver = _conflictResolverInstance;
    if (!resolver) {
        co_return ConflictResolution::UseRemote;
    }
    // A resolver that waits for the player must not hold up a logout.
    co_return co_await resolver->Resolve(std::move(conflicts), token).WithCancellation(token);
}

void ConflictMediator::Reset() {
    // _isDraining is left alone: a drain under way finds the queue empty after its current
    // delivery and clears the flag itself.
    _conflictResolverInstance.reset();
    _pending.clear();
}

void ConflictMediator::EnqueueConflictResolutionNotification(ConflictResolution resolution,
                                                             std::vector<std::string> keys,
                                                             std::int64_t syncAttemptId) {
    _pending.push_back({resolution, std::move(keys), syncAttemptId});
}

void ConflictMediator::ConfirmAttempt(std::int64_t syncAttemptId) {
    for (Notification& notification : _pending) {
        if (notification.AwaitedAttempt == syncAttemptId) {
            notification.AwaitedAttempt = NoSyncAttempt;
        }
    }
}

void ConflictMediator::ClearPendingConflictNotificationsForAttempt(std::int64_t syncAttemptId) {
    std::erase_if(_pending, [&](const Notification& entry) { return entry.AwaitedAttempt == syncAttemptId; });
}

Task<> ConflictMediator::TryDrainConflictNotificationsAsync() {
    if (_isDraining) {
        co_return;
    }
    _isDraining = true;
    // A waiting entry holds back those behind it: with awaited ids 0, 7, 0 only the first goes out
    // until attempt 7 is confirmed or cleared.
    while (!_pending.empty() && _pending.front().AwaitedAttempt == NoSyncAttempt) {
        Notification notification = std::move(_pending.front());
        // Removed before the await, since the queue may change while the observer runs.
        _pending.pop_front();
        co_await DeliverAsync(std::move(notification)).SuppressCancellation();
    }
    _isDraining = false;
}

Task<> ConflictMediator::DeliverAsync(Notification notification) const {
    if (!_conflictResolverInstance) {
        CloudStorageLogger::Service().Debug(
            "Dropped conflict-resolution notification: resolver cache is null (wiped/reset).");
    }
    try {
        // A resolver that does not implement the observer interface is told nothing.
        if (const auto observer = std::dynamic_pointer_cast<IConflictResolutionObserver>(_conflictResolverInstance)) {
            co_await observer->OnConflictResolutionApplied(notification.Resolution, notification.Keys, {});
        }
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("IConflictResolutionObserver threw");
    }
}

} // namespace Corvel::Backend
