#pragma once

#include <compare>
#include <string>

namespace Corvel {

class Json;
struct JsonOptions;

/// The key of an asset in the catalogue; empty for none. In JSON it is that text.
struct AssetReference {
    AssetReference() = default;
    AssetReference(std::string key) : RuntimeKey(std::move(key)) {}
    AssetReference(const char* key) : RuntimeKey(key) {}

    std::string RuntimeKey;

    /// Only that a key is set: one that the catalogue lacks is an error at loading, not a quiet absence.
    bool RuntimeKeyIsValid() const { return !RuntimeKey.empty(); }
    auto operator<=>(const AssetReference&) const = default;

    Json WriteJson(const JsonOptions& options) const;
    void ReadJson(const Json& json, const JsonOptions& options);
};

} // namespace Corvel
