/*
 * Turns stored objects into JSON and back, guided in both directions by the contract of the
 * object's type. Writing starts from the content alone; the local form then gains the three device
 * members, while the remote form drops anything under their names. Reading ends in Populate,
 * whether the target is a new instance or one that others already hold. A merge is done on the
 * JSON before any object exists, so the combined members are read just once.
 */
#include "backend/storage/serialization/SyncedStorageSerializer.h"

#include "backend/storage/serialization/CustomJsonConverter.h"
#include "backend/storage/serialization/StorageContract.h"
#include "engine/data/JsonMapping.h"
#include "engine/data/Strings.h"

#include <algorithm>
#include <array>

namespace Corvel::Backend {
namespace {

constexpr std::string_view SequenceKey = "sequence";
constexpr std::string_view InstallationIdKey = "_installationId";
constexpr std::string_view AncestorHashKey = "_ancestorHash";

Json WriteContent(IStorageObject& obj) {
    return CustomJsonConverter::FinishWriting(obj.BindContent().Write(), obj.GetType().Contract);
}

Json WriteLocalForm(IStorageObject& obj) {
    Json json = WriteContent(obj);
    json.Set(SequenceKey, obj.Sequence);
    json.Set(InstallationIdKey, JsonMapping::Write(obj.InstallationId, {}));
    // An empty hash is written as null, not as an empty string.
    json.Set(AncestorHashKey, obj.AncestorHash.empty() ? Json() : Json(obj.AncestorHash));
    return json;
}

template <class T>
void ReadMember(const Json& json, std::string_view key, T& member) {
    // A missing key leaves the member as it was, so an object read from the remote form keeps the
    // values that Create gave it.
    if (const Json* value = json.FindIgnoreCase(key)) {
        JsonMapping::Read(CustomJsonConverter::PrepareForReading(*value, StorageContract::Of<T>()), member, {});
    }
}

void RequireObject(const Json& json) {
    if (!json.IsObject()) {
        json.ThrowMismatch("an object");
    }
}

void Populate(IStorageObject& obj, const Json& json) {
    // Checked first, so that an array or a bare number fails before any content is read into the
    // object.
    RequireObject(json);
    obj.BindContent().Read(CustomJsonConverter::PrepareForReading(json, obj.GetType().Contract));
    ReadMember(json, SequenceKey, obj.Sequence);
    ReadMember(json, InstallationIdKey, obj.InstallationId);
    ReadMember(json, AncestorHashKey, obj.AncestorHash);
}

Json WithoutLocalOnlyMembers(const Json& json) {
    Json kept = Json::MakeObject();
    for (const JsonMember& member : json.Members()) {
        // Case is ignored here because ReadMember ignores it too: an exact match would let a
        // remote "Sequence" through, to be read as the device's own. Local {coins: 1, sequence: 4}
        // under remote {coins: 5, Sequence: 9} gives coins 5 and sequence 4.
        const auto isMember = [&](std::string_view key) { return Strings::EqualsIgnoreCase(key, member.Key); };
        if (std::ranges::none_of(std::array{SequenceKey, InstallationIdKey, AncestorHashKey}, isMember)) {
            kept.Set(member.Key, member.Value);
        }
    }
    return kept;
}

} // namespace

std::string SyncedStorageSerializer::SerializeForLocal(IStorageObject& obj) {
    return WriteLocalForm(obj).Dump();
}

Json SyncedStorageSerializer::SerializeForRemote(IStorageObject& obj) {
    Json json = WriteContent(obj);
    // A field that hides one of the base's members stays on the device as they do.
    for (const char* name : {"Sequence", "InstallationId", "AncestorHash"}) {
        json.Remove(name);
    }
    return json;
}

Ref<IStorageObject> SyncedStorageSerializer::Deserialize(const StorageType& type, const Json& json) {
    Ref<IStorageObject> obj = type.Create();
    Populate(*obj, json);
    return obj;
}

Ref<IStorageObject> SyncedStorageSerializer::DeserializeAndMerge(const StorageType& type, std::string_view localJson,
                                                                 const Json& remoteJson) {
    Json local = localJson.empty() ? Json::MakeObject() : Json::Parse(localJson);
    // Text such as [1] parses, but has no named members to lay the remote ones over.
    RequireObject(local);
    return Deserialize(type, Overlay(std::move(local), WithoutLocalOnlyMembers(remoteJson)));
}

Ref<IStorageObject> SyncedStorageSerializer::TryParseLocalSnapshot(std::string_view localJson,
                                                                   const StorageType& type) {
    try {
        return Strings::IsBlank(localJson) ? nullptr : Deserialize(type, Json::Parse(localJson));
    } catch (const JsonError&) {
        return nullptr;
    }
}

void SyncedStorageSerializer::RefreshCachedInstance(IStorageObject& target, IStorageObject& source) {
    // Filling the target in place lets its holders keep their reference. It takes the local form,
    // as the remote one would leave the target's old sequence, installation id and ancestor hash.
    Populate(target, WriteLocalForm(source));
}

Json SyncedStorageSerializer::Overlay(Json base, const Json& overlay) {
    // A shared key takes the overlay's value: {a: {x: 1}} under {a: {y: 2}} gives {a: {y: 2}}.
    for (const auto& [key, value] : overlay.Members()) {
        base.Set(key, value);
    }
    return base;
}

} // namespace Corvel::Backend
