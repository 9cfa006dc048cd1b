#pragma once

#include "engine/data/Enum.h"
#include "engine/data/Fields.h"
#include "engine/data/Json.h"

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Corvel {

struct JsonOptions {
    bool Indented = false;
    /// Enums are always read by name or number; this chooses how they are written.
    bool EnumsAsNames = false;
    /// Null fields are not written, and null values leave their fields alone.
    bool IgnoreNulls = false;
    bool RejectUnknownKeys = false;
    /// Lists, sets and maps keep what they hold and gain what is read. A `FixedArray` is still replaced.
    bool AppendToCollections = false;

    /// How a patch is laid over a live record.
    static constexpr JsonOptions Patch() { return {.RejectUnknownKeys = true, .AppendToCollections = true}; }
};

/// A value of any mapped type, with the type erased so that the work on it is not template code.
struct JsonBinding {
    void* Value = nullptr;
    void (*Reader)(const Json&, void*, const JsonOptions&) = nullptr;
    Json (*Writer)(void*, const JsonOptions&) = nullptr;

    void Read(const Json& json, const JsonOptions& options = {}) const { Reader(json, Value, options); }
    Json Write(const JsonOptions& options = {}) const { return Writer(Value, options); }
};

/// The rules, type by type, behind `JsonSerializer`.
class JsonMapping {
public:
    template <class T>
    static JsonBinding Bind(T& value) {
        return {&value, &ReadErased<T>, &WriteErased<T>};
    }

    template <class T>
    static void Read(const Json& json, T& value, const JsonOptions& options);
    template <class T>
    static Json Write(const T& value, const JsonOptions& options);

    static void ReadAsset(std::string_view relativePath, const JsonBinding& target);
    /// A file of the shipped assets as JSON. Throws `ShippedFileError` or `ShippedJsonError`.
    static Json ParseAsset(std::string_view relativePath);
    /// Reads the value found at `step` (a key or an index), which errors then name.
    static void ReadAt(std::string_view step, const Json& json, const JsonBinding& target, const JsonOptions& options);

private:
    template <class T>
    static void ReadErased(const Json& json, void* value, const JsonOptions& options) {
        Read(json, *static_cast<T*>(value), options);
    }

    template <class T>
    static Json WriteErased(void* value, const JsonOptions& options) {
        return Write(*static_cast<const T*>(value), options);
    }

    template <class T>
    static void ReadNullable(const Json& json, T& value, const JsonOptions& options);
    template <class T>
    static void ReadCollection(const Json& json, T& value, const JsonOptions& options);

    static std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max);
    static std::int64_t ReadEnum(const Json& json, const EnumTable& table);
    static Json WriteEnum(std::int64_t value, const EnumTable& table, const JsonOptions& options);
    static void RequireKind(const Json& json, JsonKind container);
};

struct RecordField {
    std::string_view Key;
    JsonBinding Binding;
};

/// The fields of one record, by key. Also serves tools that show or edit any record.
class RecordFields {
public:
    /// Vectors, rectangles and colours are mapped by their components alone.
    template <class T>
    static RecordFields Of(T& record) {
        RecordFields fields;
        if constexpr (requires { record.ListFields(fields); }) {
            record.ListFields(fields);
        } else if constexpr (requires { record.x + record.width; }) {
            fields.Add("x, y, width, height", record.x, record.y, record.width, record.height);
        } else if constexpr (requires { record.w; }) {
            fields.Add("x, y, z, w", record.x, record.y, record.z, record.w);
        } else if constexpr (requires { record.z; }) {
            fields.Add("x, y, z", record.x, record.y, record.z);
        } else if constexpr (requires { record.y; }) {
            fields.Add("x, y", record.x, record.y);
        } else if constexpr (requires { record.a; }) {
            fields.Add("r, g, b, a", record.r, record.g, record.b, record.a);
        } else {
            static_assert(sizeof(T) == 0, "This type has no JSON form: declare its CORVEL_FIELDS.");
        }
        return fields;
    }

    /// `names` is the source text of the argument list.
    template <class... T>
    void Add([[maybe_unused]] std::string_view names, T&&... fields) {
        (AddField(TakeName(names), fields), ...);
    }

    std::span<const RecordField> All() const { return _fields; }
    const RecordField* Find(std::string_view key) const;
    void Read(const Json& json, const JsonOptions& options) const;
    Json Write(const JsonOptions& options) const;

private:
    template <class T>
    void AddField(std::string_view name, T& field) {
        Append(name, JsonMapping::Bind(field));
    }

    template <class T>
    void AddField(std::string_view, NamedField<T>& field) {
        Append(field.Key, JsonMapping::Bind(field.Value));
    }

    void AddField(std::string_view, UnknownMembers& unknown) { _unknown = &unknown; }

    static std::string_view TakeName(std::string_view& names);
    void Append(std::string_view key, const JsonBinding& binding);

    std::vector<RecordField> _fields;
    UnknownMembers* _unknown = nullptr;
};

template <class T>
concept JsonCustomMapped = requires(const T& value) { value.WriteJson(JsonOptions{}); };

template <class T>
concept JsonNullable = requires(T& value) {
    *value;
    value.reset();
};

template <class T>
concept JsonCollection = requires(T& value) {
    typename T::value_type;
    value.begin();
};

template <class T>
concept JsonMap = requires { typename T::mapped_type; };

template <class T>
void JsonMapping::Read(const Json& json, T& value, const JsonOptions& options) {
    if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        value = json.AsBool();
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(ReadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(json.AsDouble());
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadEnum(json, Enum::Table<T>()));
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = json.AsString();
    } else if constexpr (JsonCustomMapped<T>) {
        value.ReadJson(json, options);
    } else if constexpr (JsonNullable<T>) {
        ReadNullable(json, value, options);
    } else if constexpr (JsonCollection<T>) {
        ReadCollection(json, value, options);
    } else {
        RecordFields::Of(value).Read(json, options);
        if constexpr (requires { value.OnAfterRead(); }) {
            value.OnAfterRead();
        }
    }
}

template <class T>
void JsonMapping::ReadNullable(const Json& json, T& value, const JsonOptions& options) {
    if (json.IsNull()) {
        value.reset();
        return;
    }
    if (!value) {
        if constexpr (requires { typename T::element_type; }) {
            value = std::make_unique<typename T::element_type>();
        } else {
            value = typename T::value_type{};
        }
    }
    Read(json, *value, options);
}

template <class T>
void JsonMapping::ReadCollection(const Json& json, T& value, const JsonOptions& options) {
    RequireKind(json, JsonMap<T> ? JsonKind::Object : JsonKind::Array);
    if constexpr (requires { value.clear(); }) {
        if (json.IsNull() || !options.AppendToCollections || requires { T::IsReplacedByPatch; }) {
            value.clear();
        }
    }
    if constexpr (JsonMap<T>) {
        for (const JsonMember& member : json.Members()) {
            typename T::key_type key{};
            typename T::mapped_type item{};
            ReadAt(member.Key, member.Key, Bind(key), options);
            ReadAt(member.Key, member.Value, Bind(item), options);
            value.insert_or_assign(std::move(key), std::move(item));
        }
    } else {
        for (std::size_t index = 0; index < json.Size(); ++index) {
            typename T::value_type item{};
            ReadAt(std::to_string(index), json.At(index), Bind(item), options);
            if constexpr (requires { value.push_back(std::move(item)); }) {
                value.push_back(std::move(item));
            } else if constexpr (requires { value.insert(std::move(item)); }) {
                value.insert(std::move(item));
            } else if (index < value.size()) {
                value[index] = std::move(item);
            } else {
                json.ThrowMismatch("a shorter array");
            }
        }
    }
}

template <class T>
Json JsonMapping::Write(const T& value, const JsonOptions& options) {
    if constexpr (std::is_same_v<T, Json> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return WriteEnum(static_cast<std::int64_t>(value), Enum::Table<T>(), options);
    } else if constexpr (JsonCustomMapped<T>) {
        return value.WriteJson(options);
    } else if constexpr (JsonNullable<T>) {
        return value ? Write(*value, options) : Json();
    } else if constexpr (JsonMap<T>) {
        Json object = Json::MakeObject();
        for (const auto& [key, item] : value) {
            object.Set(Write(key, {.EnumsAsNames = true}).AsString(), Write(item, options));
        }
        return object;
    } else if constexpr (JsonCollection<T>) {
        Json array = Json::MakeArray();
        for (const auto& item : value) {
            array.Add(Write<typename T::value_type>(item, options));
        }
        return array;
    } else {
        // One field list serves both directions; writing only reads through it.
        T& record = const_cast<T&>(value);
        if constexpr (requires { record.OnBeforeWrite(); }) {
            record.OnBeforeWrite();
        }
        return RecordFields::Of(record).Write(options);
    }
}

} // namespace Corvel
