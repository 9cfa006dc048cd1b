#pragma once

#include "engine/platform/DamagedInstall.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {

/// Text that is not JSON, or a JSON value that is not of the kind asked for.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file of the installation that is not JSON, or not of the shape that the game reads.
class ShippedJsonError : public JsonError, public DamagedInstall {
public:
    ShippedJsonError(const std::string& message, std::string file)
        : JsonError(message), DamagedInstall(std::move(file)) {}
};

enum class JsonKind : std::uint8_t { Null, Bool, Integer, Real, String, Array, Object };

struct JsonMember;

/// A JSON document or any value inside one. Copies are deep, and objects keep their members in insertion order.
class Json {
public:
    Json();
    Json(std::nullptr_t);
    Json(bool value);
    Json(std::int64_t value);
    /// Values beyond the signed range become reals.
    Json(std::uint64_t value);
    template <std::integral T>
    Json(T value) : Json(static_cast<std::int64_t>(value)) {}
    /// Keeps the float's shortest text, so that 0.1f is written as 0.1.
    Json(float value);
    Json(double value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json MakeArray(std::initializer_list<Json> items = {});
    static Json MakeObject();
    static Json MakeObject(std::initializer_list<JsonMember> members);

    /// Throws `JsonError`. Comments are allowed; of repeated keys the last one counts.
    static Json Parse(std::string_view text);
    static std::optional<Json> TryParse(std::string_view text);
    std::string Dump(bool indented = false) const;
    /// Appends `text` as a JSON string literal.
    static void AppendQuoted(std::string& out, std::string_view text);

    JsonKind Kind() const { return _kind; }
    bool IsNull() const { return _kind == JsonKind::Null; }
    bool IsBool() const { return _kind == JsonKind::Bool; }
    bool IsInteger() const { return _kind == JsonKind::Integer; }
    bool IsNumber() const { return IsInteger() || _kind == JsonKind::Real; }
    bool IsString() const { return _kind == JsonKind::String; }
    bool IsArray() const { return _kind == JsonKind::Array; }
    bool IsObject() const { return _kind == JsonKind::Object; }

    // Scalars convert where nothing is lost ("12" and 12.0 read as 12); anything else throws `JsonError`.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    /// Null reads as the empty text.
    std::string AsString() const;

    /// The number of items or members; 0 for anything else.
    std::size_t Size() const;

    // The readers below hand out a reference into this value. On a temporary they hand back a copy instead, moved out,
    // so that `for (const Json& item : Load()["list"].Items())` reads nothing that has died before the loop body.

    /// Empty unless this is an array.
    const std::vector<Json>& Items() const& { return _items; }
    std::vector<Json> Items() && { return std::move(_items); }
    /// Turns null into an array, as `Add` does.
    std::vector<Json>& MutableItems();
    Json& Add(Json item);
    const Json& At(std::size_t index) const&;
    Json At(std::size_t index) &&;

    /// Empty unless this is an object.
    const std::vector<JsonMember>& Members() const& { return _members; }
    std::vector<JsonMember> Members() &&;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    /// Prefers the exact key.
    const Json* FindIgnoreCase(std::string_view key) const;
    /// The member, or null when there is none, so that lookups chain: `json["user"]["id"]`. `Set` writes.
    const Json& operator[](std::string_view key) const&;
    Json operator[](std::string_view key) &&;
    /// Adds or replaces a member and returns it. Turns null into an object.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    /// Lays `overlay` over this value: objects merge member by member, anything else is replaced.
    void Merge(const Json& overlay);

    /// Compares by value: 1 equals 1.0, and the order of members does not matter.
    bool operator==(const Json& other) const;

    /// Throws `JsonError` naming what was `expected` and what this value is.
    [[noreturn]] void ThrowMismatch(std::string_view expected) const;

private:
    void Become(JsonKind container);

    JsonKind _kind = JsonKind::Null;
    std::int64_t _integer = 0;
    double _real = 0;
    std::string _text;
    std::vector<Json> _items;
    std::vector<JsonMember> _members;
};

struct JsonMember {
    std::string Key;
    Json Value;
};

} // namespace Corvel
