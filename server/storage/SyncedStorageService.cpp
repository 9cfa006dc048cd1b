/*
 * Keeps a player's objects in step between devices, of which one at a time is the master.
 * Synchronize tells a device where it stands and opens a sync when it takes over or has overrides
 * to apply. CompleteSync then accepts the result from the device that holds the open sync, stores
 * it, clears the overrides and closes the sync. Between syncs the master saves through Put, which
 * is turned away while a sync is open or an override waits. In both ways of storing, an object's
 * sequence decides whether it may replace the stored copy.
 */
#include "server/Services.h"
#include "server/core/Router.h"
#include "server/core/Standing.h"
#include "server/storage/MasterLock.h"
#include "server/storage/Overrides.h"
#include "server/storage/Quota.h"
#include "wire/synced_storage.pb.h"

#include <algorithm>
#include <set>

namespace Corvel::Server {
namespace {

template <class Value>
using ByKey = google::protobuf::Map<std::string, Value>;
using Objects = google::protobuf::RepeatedPtrField<Wire::SyncedStorageObject>;
using PutResponse = Wire::SyncedStoragePutObjectsAtomicResp;
using SyncResponse = Wire::SyncedStorageSynchronizeResp;
using CompleteResponse = Wire::SyncedStorageCompleteSyncResp;

/// Leaves a client room to count on from any stored sequence.
constexpr size_t MaxSequence = size_t{1} << 53;

void RequireObjects(const Objects& objects) {
    RequireAtMost(objects.size(), MaxObjectsPerUser, "The list of objects");
    std::set<std::string_view> keys;
    for (const auto& object : objects) {
        RequireText(object.key(), "The key");
        // The cast turns a negative sequence into a huge unsigned number, so the one upper bound
        // refuses it too.
        RequireAtMost(static_cast<size_t>(object.sequence()), MaxSequence, "The sequence");
        // Put compares all the sequences with the stored ones before it stores anything, so a
        // second copy of a key would pass that check and overwrite the first, whatever its
        // sequence.
        if (!keys.insert(object.key()).second) {
            throw Refusal(StatusCode::InvalidArgument, "A key appears twice.");
        }
    }
}

/// The stored sequence, when the object's does not follow it.
std::optional<int64_t> SequenceMismatch(Call& call, const Wire::SyncedStorageObject& object) {
    // A row comes back only on a mismatch. With 7 stored and not repeatable, 7 - 0 >= 7 refuses a
    // sent 7, and 8 passes; with 7 stored as repeatable, 7 - 1 >= 7 is false, so 7 passes and 6 is
    // refused. Gaps are fine, and a key without a row takes any sequence.
    const auto row =
        call.Db.First("SELECT sequence FROM synced_objects WHERE user = ? AND key = ? AND sequence - repeatable >= ?",
                      {call.UserId, object.key(), object.sequence()});
    return row ? std::optional(row->Number(0)) : std::nullopt;
}

/// A client does not count the sequence that it sent with a completion as used, so that one is `repeatable`.
void Store(Call& call, const Wire::SyncedStorageObject& object, bool repeatable) {
    // Overwrites the row without comparing sequences, so callers ask SequenceMismatch first.
    call.Db.Run(
        R"(INSERT INTO synced_objects (user, key, sequence, repeatable, updated, data) VALUES (?1, ?2, ?3, ?4, ?5, ?6)
           ON CONFLICT (user, key) DO UPDATE SET sequence = ?3, repeatable = ?4, updated = ?5, data = ?6)",
        {call.UserId, object.key(), object.sequence(), int64_t{repeatable}, call.Now,
         Blob{object.data().SerializeAsString()}});
    Standing::Saved(call);
}

StoreQuota QuotaOf(Call& call) {
    // StoreQuota reads these columns by position: the count, the bytes, and when the account was
    // made. Its constructor may already read them, so the quota is made before the first Store.
    return {call, "SELECT count(*), sum(length(data)), (SELECT created FROM users WHERE id = ?1) FROM synced_objects "
                  "WHERE user = ?1"};
}

/// What storing the objects that `stored` picks adds to what the user keeps.
template <class Picks>
int64_t Growth(Call& call, const Objects& objects, Picks stored) {
    int64_t growth = 0;
    for (const auto& object : objects) {
        if (stored(object)) {
            // ByteSizeLong is the length that SerializeAsString gives in Store, so it compares
            // with the stored length. Data of 500 bytes over 420 stored adds 80; over 600 stored
            // it takes off 100.
            growth += static_cast<int64_t>(object.data().ByteSizeLong()) -
                      call.Db.Number("SELECT length(data) FROM synced_objects WHERE user = ? AND key = ?",
                                     {call.UserId, object.key()});
        }
    }
    return growth;
}

void LoadObject(Call& call, const std::string& key, ByKey<Wire::SyncedStorageObject>& objects) {
    const auto row = call.Db.First("SELECT sequence, updated, data FROM synced_objects WHERE user = ? AND key = ?",
                                   {call.UserId, key});
    // Returns before the map is touched, since indexing it would create an empty object for a key
    // that has no row, such as one that only an override names.
    if (!row) {
        return;
    }
    auto& object = objects[key];
    object.set_key(key);
    object.set_sequence(row->Number(0));
    object.set_updated_at_unix(row->Number(1));
    object.mutable_data()->ParseFromString(row->Text(2));
}

// The token goes out with the data because the device must hand it back in CompleteSync, where
// AcknowledgesAll compares it with what waits by then.
void Describe(const std::vector<Override>& overrides, ByKey<Wire::SyncedStorageOverrideObject>& described) {
    for (const auto& pending : overrides) {
        auto& entry = described[pending.Key];
        entry.set_key(pending.Key);
        entry.set_token(pending.Token);
        entry.mutable_data()->ParseFromString(pending.Data);
    }
}

Wire::ActiveSyncData ActiveSync(const MasterLock& lock) {
    Wire::ActiveSyncData data;
    data.set_syncing_installation_id(lock.Syncing);
    data.set_deadline_unix(static_cast<int32_t>(lock.Deadline));
    return data;
}

// An open sync shows as Syncing even to the device that runs it, so that device cannot put objects
// until it completes. For the master with no sync open, no lock status is set, and Put takes the
// default for Master.
Wire::SyncStatus StatusFor(const MasterLock& lock, std::string_view installationId) {
    Wire::SyncStatus status;
    status.set_master_installation_id(lock.Master);
    if (!lock.Syncing.empty()) {
        status.set_lock_status(Wire::SyncStatus::Syncing);
        *status.mutable_active_sync_data() = ActiveSync(lock);
    } else if (lock.Master != installationId) {
        status.set_lock_status(Wire::SyncStatus::NotMaster);
    }
    return status;
}

PutResponse Put(Call& call, const Wire::SyncedStoragePutObjectsAtomicReq& request) {
    RequireText(request.installation_id(), "The installation id");
    RequireObjects(request.objects());
    PutResponse response;
    *response.mutable_sync_status() = StatusFor(MasterLock::Load(call), request.installation_id());
    // Waiting overrides stop even the master, so that it cannot save past a correction that it has
    // not applied yet; it has to synchronize first.
    if (response.sync_status().lock_status() != Wire::SyncStatus::Master || !Overrides::Pending(call).empty()) {
        response.set_status(PutResponse::SyncRequired);
        return response;
    }
    // All mismatches are gathered before anything is stored, so the answer gives the stored
    // sequence for each of them, and one object out of order keeps the whole request from being
    // stored.
    for (const auto& object : request.objects()) {
        if (const auto stored = SequenceMismatch(call, object)) {
            (*response.mutable_sequence_mismatches())[object.key()] = *stored;
        }
    }
    if (!response.sequence_mismatches().empty()) {
        response.set_status(PutResponse::SequenceOutOfOrder);
        return response;
    }
    const auto quota = QuotaOf(call);
    quota.Admit([&] { return Growth(call, request.objects(), [](const auto&) { return true; }); });
    for (const auto& object : request.objects()) {
        Store(call, object, /*repeatable=*/false);
    }
    quota.Require();
    return response;
}

ByKey<Wire::ObjectMetadata> Metadata(Call& call, const std::vector<Override>& overrides) {
    ByKey<Wire::ObjectMetadata> metadata;
    for (const auto& row : call.Db.Query("SELECT key, sequence FROM synced_objects WHERE user = ?", {call.UserId})) {
        metadata[row.Text(0)].set_sequence(row.Number(1));
    }
    // Indexing adds an entry for a key that has an override but no stored object, so the device
    // learns of that one too.
    for (const auto& pending : overrides) {
        metadata[pending.Key].set_override(true);
    }
    return metadata;
}

SyncResponse Synchronize(Call& call, const Wire::SyncedStorageSynchronizeReq& request) {
    const auto& installationId = request.installation_id();
    RequireText(installationId, "The installation id");
    auto lock = MasterLock::Load(call);
    const auto overrides = Overrides::Pending(call);
    SyncResponse response;
    *response.mutable_metadata() = Metadata(call, overrides);

    // Only another device's open sync blocks. A device's own does not, so it may repeat a call
    // whose answer it lost.
    if (!lock.Syncing.empty() && lock.Syncing != installationId) {
        response.set_sync_status(SyncResponse::OtherDeviceSyncing);
        *response.mutable_other_device_syncing_data()->mutable_active_sync_data() = ActiveSync(lock);
    } else if (lock.Master != installationId) {
        lock.BeginSync(call, installationId);
        response.set_sync_status(SyncResponse::DeviceBecomingMaster);
        auto& data = *response.mutable_device_becoming_master_data();
        for (const auto& entry : response.metadata()) {
            LoadObject(call, entry.first, *data.mutable_objects());
        }
        Describe(overrides, *data.mutable_server_overrides());
    } else if (!overrides.empty()) {
        // This device is the master already, so it gets only the overrides and not the stored
        // objects.
        lock.BeginSync(call, installationId);
        response.set_sync_status(SyncResponse::AlreadyMasterApplyOverrides);
        Describe(overrides, *response.mutable_already_master_apply_overrides_data()->mutable_server_overrides());
    }
    return response;
}

// With equal sizes and each pending key matched, the tokens name exactly the overrides that wait.
// If a third was added after the device was told of two, 2 != 3 fails the completion, so that it
// is not cleared unseen. With none waiting, an empty map passes.
bool AcknowledgesAll(const ByKey<std::string>& tokens, const std::vector<Override>& overrides) {
    return tokens.size() == overrides.size() && std::ranges::all_of(overrides, [&](const Override& pending) {
               return tokens.contains(pending.Key) && tokens.at(pending.Key) == pending.Token;
           });
}

// Unlike Put, this skips an object whose sequence does not follow and keeps the stored copy, and
// the completion still succeeds.
void StoreCompletion(Call& call, const MasterLock& lock, const Objects& objects) {
    const auto quota = QuotaOf(call);
    quota.Admit(
        [&] { return Growth(call, objects, [&](const auto& object) { return !SequenceMismatch(call, object); }); });
    // Only the device that completed last may repeat a sequence. When another takes over, a stored
    // 7 must be followed by 8, or its own 7 would replace a copy it never saw. This runs before
    // the loop, or it would clear the flags that the loop sets.
    if (lock.Master != lock.Syncing) {
        call.Db.Run("UPDATE synced_objects SET repeatable = 0 WHERE user = ?", {call.UserId});
    }
    for (const auto& object : objects) {
        // A device that saw the stored copy sends a later sequence. Anything else is a stale copy or a default.
        if (!SequenceMismatch(call, object)) {
            Store(call, object, /*repeatable=*/true);
        }
    }
    quota.Require();
}

CompleteResponse CompleteSync(Call& call, const Wire::SyncedStorageCompleteSyncReq& request) {
    RequireText(request.installation_id(), "The installation id");
    RequireObjects(request.objects());
    auto lock = MasterLock::Load(call);
    CompleteResponse response;
    // With no sync open, Syncing is empty, so a late completion ends here and stores nothing, as
    // does one from a device whose sync another has taken over.
    if (lock.Syncing != request.installation_id()) {
        response.set_status(CompleteResponse::FailureNotSyncing);
    } else if (!AcknowledgesAll(request.override_tokens(), Overrides::Pending(call))) {
        response.set_status(CompleteResponse::FailureOverrideTokenMismatch);
    } else {
        // StoreCompletion needs the lock as it stood during the sync, so it comes before the
        // lock's CompleteSync. When the quota refuses, it throws before the overrides are cleared.
        StoreCompletion(call, lock, request.objects());
        Overrides::Clear(call);
        lock.CompleteSync(call);
    }
    *response.mutable_sync_status() = StatusFor(lock, request.installation_id());
    return response;
}

// Needs no master and ignores the lock. Keys without a stored object are absent from the answer,
// and a repeated key appears once.
Wire::SyncedStorageGetObjectsResp GetObjects(Call& call, const Wire::SyncedStorageGetObjectsReq& request) {
    RequireIds(request.keys());
    Wire::SyncedStorageGetObjectsResp response;
    for (const auto& key : request.keys()) {
        if (!response.objects().contains(key)) {
            LoadObject(call, key, *response.mutable_objects());
        }
    }
    return response;
}

} // namespace

void AddSyncedStorageService(Router& router) {
    router.Add(Rpc::SyncedStoragePutObjectsAtomic, Put);
    router.Add(Rpc::SyncedStorageSynchronize, Synchronize);
    router.Add(Rpc::SyncedStorageCompleteSync, CompleteSync);
    router.Add(Rpc::SyncedStorageGetObjects, GetObjects);
}

} // namespace Corvel::Server
