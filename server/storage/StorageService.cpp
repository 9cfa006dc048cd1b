/*
 * Serves reads and writes of a player's documents, which are rows keyed by user, collection and
 * key, where the user is the caller and not one that the request names. A write measures the quota
 * first, then checks and stores its objects one after another, and lets the quota judge the result
 * at the end. Each stored object gets a fresh version, which a client can send back so as to
 * overwrite only the copy that it knows.
 */
#include "server/Services.h"
#include "server/core/Crypto.h"
#include "server/core/Router.h"
#include "server/core/Standing.h"
#include "server/storage/Quota.h"
#include "wire/storage.pb.h"

#include <set>

namespace Corvel::Server {
namespace {

// Sent as the version of a write, it asks that nothing be stored under the name yet.
constexpr std::string_view MustNotExist = "*";
constexpr size_t VersionBytes = 12;

template <class Named>
void RequireName(const Named& object) {
    RequireText(object.collection(), "The collection");
    RequireText(object.key(), "The key");
}

// A name without a row adds nothing, so the answer may be shorter than the list, and a client
// matches objects by collection and key, not by position.
void AppendStored(Call& call, const Wire::ReadStorageObjectId& id, Wire::StorageObjects& response) {
    const auto row =
        call.Db.First("SELECT value, version, updated FROM documents WHERE user = ? AND collection = ? AND key = ?",
                      {call.UserId, id.collection(), id.key()});
    if (!row) {
        return;
    }
    auto& object = *response.add_objects();
    object.set_collection(id.collection());
    object.set_key(id.key());
    object.set_user_id(call.UserId);
    object.set_value(row->Text(0));
    object.set_version(row->Text(1));
    object.mutable_update_time()->set_seconds(row->Number(2));
}

Wire::StorageObjects Read(Call& call, const Wire::ReadStorageObjectsRequest& request) {
    RequireAtMost(request.object_ids_size(), MaxObjectsPerUser, "The list of objects");
    Wire::StorageObjects response;
    // A name that is repeated must not multiply the answer.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const auto& id : request.object_ids()) {
        RequireName(id);
        if (id.user_id() != call.UserId) {
            throw Refusal(StatusCode::PermissionDenied, "Only its owner may read an object.");
        }
        if (seen.emplace(id.collection(), id.key()).second) {
            AppendStored(call, id, response);
        }
    }
    return response;
}

// An empty version asks for nothing. With a row at version "abc", only "abc" holds; without a row,
// "abc" is compared with "*" and fails, while "*" holds.
bool ConditionHolds(Call& call, const Wire::WriteStorageObject& object) {
    if (object.version().empty()) {
        return true;
    }
    const auto stored = call.Db.First("SELECT version FROM documents WHERE user = ? AND collection = ? AND key = ?",
                                      {call.UserId, object.collection(), object.key()});
    return object.version() == (stored ? std::string_view(stored->Text(0)) : MustNotExist);
}

// An object named twice in a request is checked against the version that its first write has just
// stored, so a second write that carries the old version is refused.
Wire::StorageObjectAck WriteOne(Call& call, const Wire::WriteStorageObject& object) {
    RequireName(object);
    if (!ConditionHolds(call, object)) {
        throw Refusal(StatusCode::InvalidArgument, "The version does not match.");
    }
    Wire::StorageObjectAck ack;
    ack.set_collection(object.collection());
    ack.set_key(object.key());
    ack.set_user_id(call.UserId);
    // Random, so that a version remembered from another account never matches by chance.
    ack.set_version(Crypto::RandomText(VersionBytes));
    ack.mutable_update_time()->set_seconds(call.Now);
    call.Db.Run(
        R"(INSERT INTO documents (user, collection, key, version, updated, value) VALUES (?1, ?2, ?3, ?4, ?5, ?6)
                   ON CONFLICT (user, collection, key) DO UPDATE SET version = ?4, updated = ?5, value = ?6)",
        {call.UserId, object.collection(), object.key(), ack.version(), call.Now, Blob{object.value()}});
    Standing::Saved(call);
    return ack;
}

Wire::StorageObjectAcks Write(Call& call, const Wire::WriteStorageObjectsRequest& request) {
    RequireAtMost(request.objects_size(), MaxObjectsPerUser, "The list of objects");
    const StoreQuota quota(call, "SELECT count(*), sum(length(value)), (SELECT created FROM users WHERE id = ?1) "
                                 "FROM documents WHERE user = ?1");
    // Has to come before the writes, since it compares the new lengths with the stored ones. A
    // value of 300 bytes over one of 200 adds 100, and one of 50 over 200 takes off 150, which
    // offsets what other objects of the request add.
    quota.Admit([&] {
        int64_t growth = 0;
        for (const auto& object : request.objects()) {
            growth +=
                std::ssize(object.value()) -
                call.Db.Number("SELECT length(value) FROM documents WHERE user = ? AND collection = ? AND key = ?",
                               {call.UserId, object.collection(), object.key()});
        }
        return growth;
    });
    Wire::StorageObjectAcks response;
    for (const auto& object : request.objects()) {
        *response.add_acks() = WriteOne(call, object);
    }
    // Checked once after all the writes, so that an object that shrinks makes room for one that
    // grows, whatever their order.
    quota.Require();
    return response;
}

} // namespace

void AddStorageService(Router& router) {
    router.Add(Rpc::ReadStorageObjects, Read);
    router.Add(Rpc::WriteStorageObjects, Write);
}

} // namespace Corvel::Server
