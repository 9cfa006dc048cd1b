#pragma once

#include "backend/storage/model/IConflictResolver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// Hears of reads, writes and failures, for analytics. `objectType` is the object's key.
class IStorageEventTracker {
public:
    virtual ~IStorageEventTracker() = default;
    virtual void TrackReadResult(const std::string& objectType, int durationMs, int sizeBytes, bool notFound,
                                 bool success) = 0;
    virtual void TrackWriteResult(const std::string& objectType, int durationMs, int sizeBytes, bool success) = 0;
    virtual void TrackConflictOnWrite(const std::string& objectType, std::int64_t attemptSequence,
                                      std::int64_t serverSequence, int retryIndex) = 0;
    virtual void TrackCriticalError(const std::string& errorType, const std::string& errorMessage,
                                    bool userDataSafe) = 0;
    virtual void TrackSyncWaitCompleted(const std::string& syncingInstallationId, int totalRetries,
                                        int totalWaitMs) = 0;
};

/// A tracker that also implements this hears how conflicts ended.
class IStorageConflictEventTracker {
public:
    virtual ~IStorageConflictEventTracker() = default;
    virtual void TrackConflictAutoResolved(const std::string& objectType, const std::string& reason,
                                           int retryIndex) = 0;
    virtual void TrackConflictResolved(const std::string& objectType, ConflictResolution resolution,
                                       int retryIndex) = 0;
};

/// Passes each of those on to every tracker. The failure of one is logged and stops no other.
class StorageTrackerRegistry {
public:
    void Add(std::shared_ptr<IStorageEventTracker> tracker) { _trackers.push_back(std::move(tracker)); }

    void NotifyReadResult(const std::string& objectType, int durationMs, int sizeBytes, bool notFound,
                          bool success) const;
    void NotifyWriteResult(const std::string& objectType, int durationMs, int sizeBytes, bool success) const;
    void NotifyConflictOnWrite(const std::string& objectType, std::int64_t attemptSequence, std::int64_t serverSequence,
                               int retryIndex) const;
    void NotifyConflictAutoResolved(const std::string& objectType, const std::string& reason, int retryIndex) const;
    void NotifyConflictResolved(const std::string& objectType, ConflictResolution resolution, int retryIndex) const;
    void NotifyCriticalError(const std::string& errorType, const std::string& errorMessage, bool userDataSafe) const;
    void NotifySyncWaitCompleted(const std::string& syncingInstallationId, int totalRetries, int totalWaitMs) const;

private:
    template <class Contract, class... Parameters, class... Args>
    void Notify(const char* name, void (Contract::*operation)(Parameters...), const Args&... args) const;

    std::vector<std::shared_ptr<IStorageEventTracker>> _trackers;
};

} // namespace Corvel::Backend
