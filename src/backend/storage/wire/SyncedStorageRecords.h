#pragma once

#include "engine/data/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Corvel::Backend {

// The numbers of these four are the wire's.
enum class PutObjectStatus { Success, SequenceOutOfOrder, SyncRequired };
enum class SynchronizeStatus { AlreadyMaster, AlreadyMasterApplyOverrides, DeviceBecomingMaster, OtherDeviceSyncing };
enum class CompleteSyncStatus { Success, FailureOverrideTokenMismatch, FailureNotSyncing };
enum class SyncLockStatus { Master, NotMaster, Syncing };

template <class Value>
using ByStorageKey = std::map<std::string, Value>;

/// The backend's copy of an object.
struct SyncedStorageObject {
    std::string Key;
    std::int64_t Sequence = 0;
    Json Data;
    std::int64_t UpdatedAtUnix = 0;
};

/// A correction that the backend wants laid over an object, and acknowledged with its token.
struct OverrideObject {
    std::string Key;
    std::string Token;
    Json Data;
};

struct ObjectMetadata {
    /// 0 when the backend holds only an override.
    std::int64_t Sequence = 0;
    bool Override = false;
};

struct SyncStatus {
    SyncLockStatus LockStatus = SyncLockStatus::Master;
    std::string MasterInstallationId;
};

struct ActiveSyncData {
    std::string SyncingInstallationId;
    std::int32_t DeadlineUnix = 0;
};

struct PutObjectsAtomicResult {
    PutObjectStatus Status = PutObjectStatus::Success;
    std::optional<SyncStatus> Sync;
    /// For each key that was refused, the sequence that the backend holds.
    ByStorageKey<std::int64_t> SequenceMismatches;
};

struct GetObjectsResult {
    ByStorageKey<SyncedStorageObject> Objects;
};

struct SynchronizeResult {
    SynchronizeStatus Status = SynchronizeStatus::AlreadyMaster;
    ByStorageKey<ObjectMetadata> Metadata;
    ByStorageKey<OverrideObject> ServerOverrides;
    ByStorageKey<SyncedStorageObject> Objects;
    std::optional<ActiveSyncData> ActiveSync;
};

struct CompleteSyncResult {
    CompleteSyncStatus Status = CompleteSyncStatus::Success;
    std::optional<SyncStatus> Sync;
};

/// The key's entry, or null.
template <class Value>
const Value* FindByStorageKey(const ByStorageKey<Value>& entries, const std::string& key) {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

} // namespace Corvel::Backend
