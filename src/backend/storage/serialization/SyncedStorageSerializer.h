#pragma once

#include "backend/storage/model/IStorageObject.h"
#include "engine/data/Json.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

/// The two JSON forms of a stored object. The local one also has the members that belong to this device: the sequence,
/// the installation id and the ancestor hash. What does not fit the type throws `JsonError`.
class SyncedStorageSerializer {
public:
    static std::string SerializeForLocal(IStorageObject& obj);
    static Json SerializeForRemote(IStorageObject& obj);

    /// Reads either form.
    static Ref<IStorageObject> Deserialize(const StorageType& type, const Json& json);
    /// The remote members replace the local ones whole, apart from the device's own. The text may be empty.
    static Ref<IStorageObject> DeserializeAndMerge(const StorageType& type, std::string_view localJson,
                                                   const Json& remoteJson);
    /// Empty for a text that is blank or no such object.
    static Ref<IStorageObject> TryParseLocalSnapshot(std::string_view localJson, const StorageType& type);
    /// Gives an instance that others hold the whole state of another.
    static void RefreshCachedInstance(IStorageObject& target, IStorageObject& source);

    /// `base` with the members of `overlay` in place of its own. Nested objects are not merged.
    static Json Overlay(Json base, const Json& overlay);
};

} // namespace Corvel::Backend
