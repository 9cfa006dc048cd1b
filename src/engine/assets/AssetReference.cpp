/*
 * Stores a reference as its bare key, so one that is not set becomes an empty string.
 */
#include "engine/assets/AssetReference.h"

#include "engine/data/Json.h"

namespace Corvel {

Json AssetReference::WriteJson(const JsonOptions&) const {
    return RuntimeKey;
}

void AssetReference::ReadJson(const Json& json, const JsonOptions&) {
    RuntimeKey = json.AsString();
}

} // namespace Corvel
