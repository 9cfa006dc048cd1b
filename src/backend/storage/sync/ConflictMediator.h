#pragma once

#include "backend/storage/model/IConflictResolver.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Backend {

class IStorageTypeRegistry;

/// Puts conflicts to the game's resolver, and tells it of its decisions once they hold and the storage is free.
class ConflictMediator {
public:
    /// For a decision that no synchronisation has to confirm.
    static constexpr std::int64_t NoSyncAttempt = 0;

    explicit ConflictMediator(std::shared_ptr<IStorageTypeRegistry> registry) : _registry(std::move(registry)) {}

    Task<ConflictResolution> ResolveConflictAsync(std::vector<ConflictInfo> conflicts, CancellationToken token);
    /// For a new account: forgets the resolver and the notifications.
    void Reset();

    void EnqueueConflictResolutionNotification(ConflictResolution resolution, std::vector<std::string> keys,
                                               std::int64_t syncAttemptId);
    /// Releases the notifications of a synchronisation that completed.
    void ConfirmAttempt(std::int64_t syncAttemptId);
    void ClearPendingConflictNotificationsForAttempt(std::int64_t syncAttemptId);
    void ClearPendingConflictNotifications() { _pending.clear(); }
    /// Delivers them in order, up to the first that still waits. Returns at once while another delivery runs.
    Task<> TryDrainConflictNotificationsAsync();

private:
    struct Notification {
        ConflictResolution Resolution;
        std::vector<std::string> Keys;
        std::int64_t AwaitedAttempt;
    };

    Task<> DeliverAsync(Notification notification) const;

    std::shared_ptr<IStorageTypeRegistry> _registry;
    std::shared_ptr<IConflictResolver> _conflictResolverInstance;
    std::deque<Notification> _pending;
    bool _isDraining = false;
};

} // namespace Corvel::Backend
