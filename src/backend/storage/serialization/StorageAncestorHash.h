#pragma once

#include "backend/storage/model/IStorageObject.h"
#include "engine/data/Json.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

/// Hashes of an object's content that do not depend on the order of its members, nor of the items of its sets.
class StorageAncestorHash {
public:
    /// Of the text exactly as it is.
    static std::string ComputeJsonHash(std::string_view json);
    static std::string Compute(const Json& remoteJson, const StorageType& type);
    static std::string Compute(IStorageObject& storageObject);
    static Json CanonicalizeJson(const Json& json, const StorageContract& contract);

    /// False too when there is no ancestor.
    static bool LocalUnchanged(IStorageObject& localObject);

    /// The ancestor of `mergedObj`, which is `preMergeLocal` (if there was one) under what the backend sent (null where
    /// it sent nothing). Local changes that survived the merge still count as changes afterwards.
    static std::string ComputeAncestorHashAfterServerApply(IStorageObject* preMergeLocal, IStorageObject& mergedObj,
                                                           const Json& remoteData, const Json& overrideData);
};

} // namespace Corvel::Backend
