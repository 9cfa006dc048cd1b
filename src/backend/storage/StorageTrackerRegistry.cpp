#include "backend/storage/StorageTrackerRegistry.h"

#include "backend/storage/CloudStorageLogger.h"

namespace Corvel::Backend {

template <class Contract, class... Parameters, class... Args>
void StorageTrackerRegistry::Notify(const char* name, void (Contract::*operation)(Parameters...),
                                    const Args&... args) const {
    for (const auto& tracker : _trackers) {
        try {
            if (auto* const listener = dynamic_cast<Contract*>(tracker.get())) {
                (listener->*operation)(args...);
            }
        } catch (const std::exception&) {
            CloudStorageLogger::Caught(std::string("StorageEventTracker failed on ") + name);
        }
    }
}

void StorageTrackerRegistry::NotifyReadResult(const std::string& objectType, int durationMs, int sizeBytes,
                                              bool notFound, bool success) const {
    Notify("TrackReadResult", &IStorageEventTracker::TrackReadResult, objectType, durationMs, sizeBytes, notFound,
           success);
}

void StorageTrackerRegistry::NotifyWriteResult(const std::string& objectType, int durationMs, int sizeBytes,
                                               bool success) const {
    Notify("TrackWriteResult", &IStorageEventTracker::TrackWriteResult, objectType, durationMs, sizeBytes, success);
}

void StorageTrackerRegistry::NotifyConflictOnWrite(const std::string& objectType, std::int64_t attemptSequence,
                                                   std::int64_t serverSequence, int retryIndex) const {
    Notify("TrackConflictOnWrite", &IStorageEventTracker::TrackConflictOnWrite, objectType, attemptSequence,
           serverSequence, retryIndex);
}

void StorageTrackerRegistry::NotifyConflictAutoResolved(const std::string& objectType, const std::string& reason,
                                                        int retryIndex) const {
    Notify("TrackConflictAutoResolved", &IStorageConflictEventTracker::TrackConflictAutoResolved, objectType, reason,
           retryIndex);
}

void StorageTrackerRegistry::NotifyConflictResolved(const std::string& objectType, ConflictResolution resolution,
                                                    int retryIndex) const {
    Notify("TrackConflictResolved", &IStorageConflictEventTracker::TrackConflictResolved, objectType, resolution,
           retryIndex);
}

void StorageTrackerRegistry::NotifyCriticalError(const std::string& errorType, const std::string& errorMessage,
                                                 bool userDataSafe) const {
    Notify("TrackCriticalError", &IStorageEventTracker::TrackCriticalError, errorType, errorMessage, userDataSafe);
}

void StorageTrackerRegistry::NotifySyncWaitCompleted(const std::string& syncingInstallationId, int totalRetries,
                                                     int totalWaitMs) const {
    Notify("TrackSyncWaitCompleted", &IStorageEventTracker::TrackSyncWaitCompleted, syncingInstallationId, totalRetries,
           totalWaitMs);
}

} // namespace Corvel::Backend
