/*
 * Reads and writes storage objects in batches, and checks the arguments before anything is sent.
 * An empty list, collection, key or user id raises std::invalid_argument, so one bad entry stops
 * its whole batch. Once the checks pass, each method makes a single call and maps the answer to
 * the backend's records.
 */
#include "backend/services/game/GrpcCorvelStorageClient.h"

#include "backend/services/WireMapping.h"
#include "wire/Rpc.h"
#include "wire/storage.pb.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvel::Backend {
namespace {

using namespace WireMapping;

// Needs nothing but empty(), so it serves strings and vectors alike. The complaint becomes the
// message of the exception.
template <class Range>
void RequireNotEmpty(const Range& argument, const char* complaint) {
    if (argument.empty()) {
        throw std::invalid_argument(complaint);
    }
}

// The update time stays unset when the message has none, and does not take the value of a default
// timestamp.
CorvelStorageObject MapStorageObject(const Wire::StorageObject& object) {
    return {
        .Collection = object.collection(),
        .Key = object.key(),
        .UserId = object.user_id(),
        .Value = object.value(),
        .Version = object.version(),
        .UpdateTimeUtc = MapIf(object.has_update_time(), object.update_time(), NakamaProtoMapper::MapTime),
    };
}

// Only the collection and the key are required; an empty value or version is sent as it is.
Wire::WriteStorageObject MapWriteObject(const CorvelStorageWriteObject& object) {
    RequireNotEmpty(object.Collection, "Collection must not be empty.");
    RequireNotEmpty(object.Key, "Key must not be empty.");
    Wire::WriteStorageObject wire;
    wire.set_collection(object.Collection);
    wire.set_key(object.Key);
    wire.set_value(object.Value);
    wire.set_version(object.Version);
    return wire;
}

CorvelStorageObjectAck MapAck(const Wire::StorageObjectAck& ack) {
    return {
        .Collection = ack.collection(),
        .Key = ack.key(),
        .Version = ack.version(),
        .UserId = ack.user_id(),
        .UpdateTimeUtc = MapIf(ack.has_update_time(), ack.update_time(), NakamaProtoMapper::MapTime),
    };
}

} // namespace

Task<std::vector<CorvelStorageObject>>
GrpcCorvelStorageClient::ReadObjectsAsync(std::string collection, std::vector<std::string> keys, std::string userId,
                                          std::optional<std::string> sessionToken, CancellationToken token) {
    // Without this check the loop would add nothing and an empty request would go out.
    RequireNotEmpty(keys, "Keys must not be empty.");
    RequireNotEmpty(collection, "Collection must not be empty.");
    RequireNotEmpty(userId, "User id must not be empty.");
    Wire::ReadStorageObjectsRequest request;
    for (const std::string& key : keys) {
        // Earlier keys are already in the request at this point, but the request is local and the
        // exception discards it. The keys "a" and "" therefore send nothing, not even "a".
        RequireNotEmpty(key, "Keys must not contain an empty key.");
        // The new element lives inside the request, so the setters fill it in place. Collection
        // and user are the same for each key.
        Wire::ReadStorageObjectId& id = *request.add_object_ids();
        id.set_collection(collection);
        id.set_key(key);
        id.set_user_id(userId);
    }
    const auto response =
        co_await CallAsync(Rpc::ReadStorageObjects, request, {.Token = token, .SessionToken = sessionToken});
    // The list follows the answer, so match objects by their Key and not by their position in the
    // requested keys.
    co_return MapAll(response.objects(), MapStorageObject);
}

Task<std::vector<CorvelStorageObjectAck>>
GrpcCorvelStorageClient::WriteObjectsAsync(std::vector<CorvelStorageWriteObject> objects, CancellationToken token) {
    RequireNotEmpty(objects, "Objects must not be empty.");
    Wire::WriteStorageObjectsRequest request;
    // The whole request is built before the call, so an object that MapWriteObject refuses keeps
    // the ones before it from being written too.
    for (const CorvelStorageWriteObject& object : objects) {
        *request.add_objects() = MapWriteObject(object);
    }
    const auto response = co_await CallAsync(Rpc::WriteStorageObjects, request, {token});
    co_return MapAll(response.acks(), MapAck);
}

} // namespace Corvel::Backend
