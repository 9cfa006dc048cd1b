#pragma once

#include "engine/data/Json.h"
#include "engine/data/JsonMapping.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

/// Converts between JSON and values: records (see `CORVEL_FIELDS`), scalars, enums, texts, optionals and smart
/// pointers, lists, sets, maps, vectors and colours. Reading throws `JsonError`, whose message has the path.
///
/// Keys match fields exactly or else ignoring case; absent keys leave their fields alone. A record may define
/// `OnBeforeWrite()` and `OnAfterRead()`. Any other type takes part by defining
/// `Json WriteJson(const JsonOptions&) const` and `void ReadJson(const Json&, const JsonOptions&)`.
class JsonSerializer {
public:
    template <class T>
    static Json ToJson(const T& value, const JsonOptions& options = {}) {
        return JsonMapping::Write(value, options);
    }

    template <class T>
    static std::string Serialize(const T& value, const JsonOptions& options = {}) {
        return ToJson(value, options).Dump(options.Indented);
    }

    /// Reads onto a default value. Ask for `std::optional<T>` to tell a null document apart.
    template <class T>
    static T FromJson(const Json& json, const JsonOptions& options = {}) {
        T value{};
        JsonMapping::Read(json, value, options);
        return value;
    }

    template <class T>
    static T Deserialize(std::string_view text, const JsonOptions& options = {}) {
        return FromJson<T>(Json::Parse(text), options);
    }

    /// Nothing when the text is malformed, null or of another shape.
    template <class T>
    static std::optional<T> TryDeserialize(std::string_view text, const JsonOptions& options = {}) {
        try {
            return Deserialize<std::optional<T>>(text, options);
        } catch (const JsonError&) {
            return std::nullopt;
        }
    }

    /// Reads in place. After a failure the fields read before it keep their new values.
    template <class T>
    static void Populate(const Json& json, T& value, const JsonOptions& options = {}) {
        JsonMapping::Read(json, value, options);
    }

    /// Reads a file of the shipped assets, such as "config/pools.json". Unknown keys are errors, to catch typos.
    template <class T>
    static T LoadAsset(std::string_view relativePath) {
        T value{};
        JsonMapping::ReadAsset(relativePath, JsonMapping::Bind(value));
        return value;
    }
};

} // namespace Corvel
