/*
 * Brings content into a fixed order and hashes its text, so that equal content gives equal hashes.
 * An object is first serialised as for the backend, then canonicalised along its contract, dumped
 * and hashed with SHA-1. `CanonicalizeJson` and its two helpers call each other down the tree.
 * Hashes already stored are compared with new ones, so a change to the order or the text makes
 * unchanged objects look changed.
 */
#include "backend/storage/serialization/StorageAncestorHash.h"

#include "backend/storage/serialization/StorageContract.h"
#include "backend/storage/serialization/SyncedStorageSerializer.h"
#include "engine/data/Utf.h"
#include "sdk/core/utils/Extensions.h"

#include <algorithm>
#include <map>

namespace Corvel::Backend {
namespace {

Json CanonicalizeObject(const Json& json, const StorageContract& contract) {
    // Sorted by UTF-16 units, which differs from the order of UTF-8 bytes: U+1F600 starts with
    // D83D and comes before U+FF5E, while its bytes would come after.
    std::map<std::u16string, const JsonMember*> sorted;
    for (const JsonMember& member : json.Members()) {
        sorted.emplace(Utf::ToUtf16(member.Key), &member);
    }
    Json canonical = Json::MakeObject();
    for (const auto& [order, member] : sorted) {
        canonical.Set(member->Key,
                      StorageAncestorHash::CanonicalizeJson(member->Value, contract.OfMember(member->Key)));
    }
    return canonical;
}

Json CanonicalizeArray(const Json& json, const StorageContract& contract) {
    Json canonical = Json::MakeArray();
    for (const Json& item : json.Items()) {
        canonical.Add(StorageAncestorHash::CanonicalizeJson(item, contract.OfItem()));
    }
    // The order of a list is content and stays. Sets are sorted only after their items are
    // canonical, since otherwise equal items could dump differently: ["b","a"] and ["a","b"] both
    // end as ["a","b"].
    if (contract.Kind == StorageContract::Shape::Set) {
        std::ranges::sort(canonical.MutableItems(), {}, [](const Json& item) { return Utf::ToUtf16(item.Dump()); });
    }
    return canonical;
}

/// It passes through the type first, so that the hash compares with those of objects.
std::string ComputeAncestorHashFromWirePayload(const Json& wirePayload, const StorageType& type) {
    return StorageAncestorHash::Compute(*SyncedStorageSerializer::DeserializeAndMerge(type, {}, wirePayload));
}

} // namespace

std::string StorageAncestorHash::ComputeJsonHash(std::string_view json) {
    return Sdk::Extensions::ToSha1(json);
}

std::string StorageAncestorHash::Compute(const Json& remoteJson, const StorageType& type) {
    return ComputeJsonHash(CanonicalizeJson(remoteJson, type.Contract).Dump());
}

std::string StorageAncestorHash::Compute(IStorageObject& storageObject) {
    return Compute(SyncedStorageSerializer::SerializeForRemote(storageObject), storageObject.GetType());
}

Json StorageAncestorHash::CanonicalizeJson(const Json& json, const StorageContract& contract) {
    if (json.IsObject()) {
        return CanonicalizeObject(json, contract);
    }
    return json.IsArray() ? CanonicalizeArray(json, contract) : json;
}

bool StorageAncestorHash::LocalUnchanged(IStorageObject& localObject) {
    // An empty ancestor means that there was never an agreement, so the hash is not even computed.
    return !localObject.AncestorHash.empty() && localObject.AncestorHash == Compute(localObject);
}

std::string StorageAncestorHash::ComputeAncestorHashAfterServerApply(IStorageObject* preMergeLocal,
                                                                     IStorageObject& mergedObj, const Json& remoteData,
                                                                     const Json& overrideData) {
    // Without local changes, what was merged is what the backend has, so the merged object is
    // itself the new ancestor.
    if (preMergeLocal && LocalUnchanged(*preMergeLocal)) {
        return Compute(mergedObj);
    }
    if (!remoteData.IsNull()) {
        // Hashes only the backend's side, with the override laid over the remote data. A local
        // value that survived the merge is not in it, so `LocalUnchanged` stays false for the
        // merged object.
        return ComputeAncestorHashFromWirePayload(SyncedStorageSerializer::Overlay(remoteData, overrideData),
                                                  mergedObj.GetType());
    }
    if (preMergeLocal) {
        // With no full remote data to hash, the old ancestor stays, and the local changes go on
        // counting as changes.
        return preMergeLocal->AncestorHash;
    }
    // With neither a local object nor data from the backend, the merged object is its own
    // ancestor. An override alone does not give the full content, so no ancestor is recorded.
    return overrideData.IsNull() ? Compute(mergedObj) : "";
}

} // namespace Corvel::Backend
