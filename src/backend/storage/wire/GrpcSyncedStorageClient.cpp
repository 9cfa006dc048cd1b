/*
 * Carries the storage calls over gRPC: arguments are checked, packed into a protobuf request and
 * sent with `CallAsync`, and the response is unpacked into plain records. The helpers at the top
 * convert in both directions and keep no state. Statuses are mapped after the response has
 * arrived, so an exception for an unknown one does not mean that the backend left the request
 * undone.
 */
#include "backend/storage/wire/GrpcSyncedStorageClient.h"

#include "backend/client/transport/ProtobufExtensions.h"
#include "engine/data/Enum.h"
#include "wire/Rpc.h"
#include "wire/synced_storage.pb.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {
namespace {

// A plain cast would let through a number that no branch handles. With `SyncLockStatus`, which
// ends at 2, a 3 throws "Unknown lock status: 3".
template <class Status>
Status MapStatus(int number, std::string_view name) {
    if (const auto status = Enum::FromNumber<Status>(number)) {
        return *status;
    }
    throw std::out_of_range(fmt::format("Unknown {} status: {}", name, number));
}

// A missing struct becomes null JSON, which keeps it apart from one that is present but empty.
template <class Message>
Json DataOf(const Message& wire) {
    return wire.has_data() ? ProtobufExtensions::JObjectFromStruct(wire.data()) : Json();
}

SyncedStorageObject FromWire(const Wire::SyncedStorageObject& wire) {
    return {wire.key(), wire.sequence(), DataOf(wire), wire.updated_at_unix()};
}

OverrideObject FromWire(const Wire::SyncedStorageOverrideObject& wire) {
    return {wire.key(), wire.token(), DataOf(wire)};
}

ObjectMetadata FromWire(const Wire::ObjectMetadata& wire) {
    return {wire.sequence(), wire.override()};
}

// The overloads for single records must stay above this template: the message types live in
// another namespace, so the call inside finds only what is declared before it.
template <class Message>
auto FromWire(const google::protobuf::Map<std::string, Message>& wire) {
    ByStorageKey<decltype(FromWire(std::declval<Message>()))> records;
    for (const auto& entry : wire) {
        records.emplace(entry.first, FromWire(entry.second));
    }
    return records;
}

template <class Response>
std::optional<SyncStatus> SyncStatusOf(const Response& response) {
    // An empty optional tells an absent status apart from the record's default, which reads as
    // `Master`.
    if (!response.has_sync_status()) {
        return std::nullopt;
    }
    const Wire::SyncStatus& wire = response.sync_status();
    return SyncStatus{MapStatus<SyncLockStatus>(wire.lock_status(), "lock"), wire.master_installation_id()};
}

// `UpdatedAtUnix` is not sent; it is filled only when reading.
template <class Request>
void AddObjects(Request& request, const std::vector<SyncedStorageObject>& objects) {
    for (const SyncedStorageObject& object : objects) {
        Wire::SyncedStorageObject& wire = *request.add_objects();
        wire.set_key(object.Key);
        wire.set_sequence(object.Sequence);
        // Null data leaves the field unset, the mirror of `DataOf`.
        if (!object.Data.IsNull()) {
            *wire.mutable_data() = ProtobufExtensions::StructFromJObject(object.Data);
        }
    }
}

// Metadata is filled for each status, the other fields only for the statuses that carry them;
// after `AlreadyMaster` they all stay empty.
SynchronizeResult ResultOf(const Wire::SyncedStorageSynchronizeResp& response) {
    SynchronizeResult result{.Status = MapStatus<SynchronizeStatus>(response.sync_status(), "synchronize"),
                             .Metadata = FromWire(response.metadata())};
    if (result.Status == SynchronizeStatus::AlreadyMasterApplyOverrides) {
        result.ServerOverrides = FromWire(response.already_master_apply_overrides_data().server_overrides());
    } else if (result.Status == SynchronizeStatus::DeviceBecomingMaster) {
        result.Objects = FromWire(response.device_becoming_master_data().objects());
        result.ServerOverrides = FromWire(response.device_becoming_master_data().server_overrides());
    } else if (result.Status == SynchronizeStatus::OtherDeviceSyncing &&
               response.other_device_syncing_data().has_active_sync_data()) {
        // Without this part `ActiveSync` stays empty, so a caller has to check it even for
        // `OtherDeviceSyncing`.
        const Wire::ActiveSyncData& active = response.other_device_syncing_data().active_sync_data();
        result.ActiveSync = {active.syncing_installation_id(), active.deadline_unix()};
    }
    return result;
}

} // namespace

// Shared by the calls that speak for an installation, so that the ID is checked before the rest of
// the request is built.
template <class Request>
Request GrpcSyncedStorageClient::RequestFrom(const std::string& installationId) {
    RequireText(installationId, "Installation ID", "installationId");
    Request request;
    request.set_installation_id(installationId);
    return request;
}

// Parameters come by value because a coroutine may outlive the caller's arguments; copies in its
// frame last across the wait.
Task<PutObjectsAtomicResult> GrpcSyncedStorageClient::PutObjectsAtomicAsync(std::string installationId,
                                                                            std::vector<SyncedStorageObject> objects,
                                                                            CancellationToken token) {
    auto request = RequestFrom<Wire::SyncedStoragePutObjectsAtomicReq>(installationId);
    if (objects.empty()) {
        throw std::invalid_argument("Objects can not be empty");
    }
    AddObjects(request, objects);
    const auto response = co_await CallAsync(Rpc::SyncedStoragePutObjectsAtomic, request, {token});
    PutObjectsAtomicResult result{MapStatus<PutObjectStatus>(response.status(), "put object"), SyncStatusOf(response)};
    // Copied whatever the status; the map is simply empty when the response names no mismatch.
    for (const auto& mismatch : response.sequence_mismatches()) {
        result.SequenceMismatches.emplace(mismatch.first, mismatch.second);
    }
    co_return result;
}

Task<GetObjectsResult> GrpcSyncedStorageClient::GetObjectsAsync(std::vector<std::string> keys, CancellationToken token,
                                                                std::optional<std::string> sessionToken) {
    if (keys.empty()) {
        throw std::invalid_argument("Keys can not be empty");
    }
    // Reading sends no installation ID; the session token goes along as a call option instead of
    // in the message.
    Wire::SyncedStorageGetObjectsReq request;
    for (const std::string& key : keys) {
        request.add_keys(key);
    }
    const auto response =
        co_await CallAsync(Rpc::SyncedStorageGetObjects, request, {.Token = token, .SessionToken = sessionToken});
    co_return GetObjectsResult{FromWire(response.objects())};
}

Task<SynchronizeResult> GrpcSyncedStorageClient::SynchronizeAsync(std::string installationId, CancellationToken token) {
    const auto request = RequestFrom<Wire::SyncedStorageSynchronizeReq>(installationId);
    co_return ResultOf(co_await CallAsync(Rpc::SyncedStorageSynchronize, request, {token}));
}

Task<CompleteSyncResult> GrpcSyncedStorageClient::CompleteSyncAsync(std::string installationId,
                                                                    ByStorageKey<std::string> overrideTokens,
                                                                    std::vector<SyncedStorageObject> objects,
                                                                    CancellationToken token) {
    auto request = RequestFrom<Wire::SyncedStorageCompleteSyncReq>(installationId);
    for (const auto& [key, overrideToken] : overrideTokens) {
        (*request.mutable_override_tokens())[key] = overrideToken;
    }
    // An empty list is let through here, unlike in the atomic put: a completion may have nothing
    // but tokens to send.
    AddObjects(request, objects);
    const auto response = co_await CallAsync(Rpc::SyncedStorageCompleteSync, request, {token});
    co_return CompleteSyncResult{MapStatus<CompleteSyncStatus>(response.status(), "complete sync"),
                                 SyncStatusOf(response)};
}

} // namespace Corvel::Backend
