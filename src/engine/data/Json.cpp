#include "engine/data/Json.h"

#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel {

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : _kind(JsonKind::Bool), _integer(value ? 1 : 0) {}
Json::Json(std::int64_t value) : _kind(JsonKind::Integer), _integer(value) {}

Json::Json(std::uint64_t value)
    : Json(std::in_range<std::int64_t>(value) ? Json(static_cast<std::int64_t>(value))
                                              : Json(static_cast<double>(value))) {}

Json::Json(float value) : Json(Numbers::TryParseDouble(Numbers::ToString(value)).value_or(value)) {}
Json::Json(double value) : _kind(JsonKind::Real), _real(value) {}
Json::Json(std::string value) : _kind(JsonKind::String), _text(std::move(value)) {}
Json::Json(std::string_view value) : Json(std::string(value)) {}
Json::Json(const char* value) : Json(std::string(value)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// By value, so that a document can be assigned one of its own children.
Json& Json::operator=(Json other) noexcept {
    _kind = other._kind;
    _integer = other._integer;
    _real = other._real;
    _text = std::move(other._text);
    _items = std::move(other._items);
    _members = std::move(other._members);
    return *this;
}

Json Json::MakeArray(std::initializer_list<Json> items) {
    Json array;
    array.MutableItems() = items;
    return array;
}

Json Json::MakeObject() {
    Json object;
    object.Become(JsonKind::Object);
    return object;
}

Json Json::MakeObject(std::initializer_list<JsonMember> members) {
    Json object = MakeObject();
    for (const auto& [key, value] : members) {
        object.Set(key, value);
    }
    return object;
}

bool Json::AsBool() const {
    if (IsBool() || IsInteger()) {
        return _integer != 0;
    }
    if (const auto parsed = Strings::TryParseBool(_text)) {
        return *parsed;
    }
    ThrowMismatch("a boolean");
}

int Json::AsInt() const {
    const auto value = AsInt64();
    if (!std::in_range<int>(value)) {
        ThrowMismatch("a 32-bit integer");
    }
    return static_cast<int>(value);
}

std::int64_t Json::AsInt64() const {
    constexpr double Limit = 0x1p63;
    if (IsInteger()) {
        return _integer;
    }
    if (_kind == JsonKind::Real && _real == std::trunc(_real) && std::abs(_real) < Limit) {
        return static_cast<std::int64_t>(_real);
    }
    if (const auto parsed = Numbers::TryParseInt64(_text)) {
        return *parsed;
    }
    ThrowMismatch("an integer");
}

float Json::AsFloat() const {
    return static_cast<float>(AsDouble());
}

double Json::AsDouble() const {
    if (IsNumber()) {
        return IsInteger() ? static_cast<double>(_integer) : _real;
    }
    if (const auto parsed = Numbers::TryParseDouble(_text)) {
        return *parsed;
    }
    ThrowMismatch("a number");
}

std::string Json::AsString() const {
    if (IsArray() || IsObject()) {
        ThrowMismatch("a text");
    }
    return IsString() || IsNull() ? _text : Dump();
}

std::size_t Json::Size() const {
    return IsArray() ? _items.size() : _members.size();
}

std::vector<Json>& Json::MutableItems() {
    Become(JsonKind::Array);
    return _items;
}

Json& Json::Add(Json item) {
    return MutableItems().emplace_back(std::move(item));
}

const Json& Json::At(std::size_t index) const& {
    if (index >= _items.size()) {
        ThrowMismatch(fmt::format("an array of more than {} items", index));
    }
    return _items[index];
}

Json Json::At(std::size_t index) && {
    static_cast<void>(std::as_const(*this).At(index));
    return std::move(_items[index]);
}

std::vector<JsonMember> Json::Members() && {
    return std::move(_members);
}

const Json* Json::Find(std::string_view key) const {
    const auto found = std::ranges::find(_members, key, &JsonMember::Key);
    return found == _members.end() ? nullptr : &found->Value;
}

Json* Json::Find(std::string_view key) {
    return const_cast<Json*>(std::as_const(*this).Find(key));
}

const Json* Json::FindIgnoreCase(std::string_view key) const {
    if (const Json* exact = Find(key)) {
        return exact;
    }
    const auto found = std::ranges::find_if(
        _members, [&](const JsonMember& each) { return Strings::EqualsIgnoreCase(each.Key, key); });
    return found == _members.end() ? nullptr : &found->Value;
}

const Json& Json::operator[](std::string_view key) const& {
    static const Json absent;
    const Json* found = Find(key);
    return found ? *found : absent;
}

Json Json::operator[](std::string_view key) && {
    Json* found = Find(key);
    return found ? std::move(*found) : Json();
}

Json& Json::Set(std::string_view key, Json value) {
    Become(JsonKind::Object);
    if (Json* existing = Find(key)) {
        return *existing = std::move(value);
    }
    _members.push_back({std::string(key), std::move(value)});
    return _members.back().Value;
}

bool Json::Remove(std::string_view key) {
    return std::erase_if(_members, [&](const JsonMember& each) { return each.Key == key; }) > 0;
}

void Json::Merge(const Json& overlay) {
    if (!IsObject() || !overlay.IsObject()) {
        *this = overlay;
        return;
    }
    for (const auto& [key, value] : overlay._members) {
        if (Json* existing = Find(key)) {
            existing->Merge(value);
        } else {
            Set(key, value);
        }
    }
}

bool Json::operator==(const Json& other) const {
    if (_kind != other._kind) {
        return IsNumber() && other.IsNumber() && AsDouble() == other.AsDouble();
    }
    const auto isShared = [&](const JsonMember& member) {
        const Json* theirs = other.Find(member.Key);
        return theirs && *theirs == member.Value;
    };
    return _integer == other._integer && _real == other._real && _text == other._text && _items == other._items &&
           _members.size() == other._members.size() && std::ranges::all_of(_members, isShared);
}

void Json::ThrowMismatch(std::string_view expected) const {
    // The value itself stays out of the message: it may be a token, and errors are logged.
    throw JsonError(fmt::format("Expected {}, found {}", expected, Strings::ToLower(Enum::Name(_kind))));
}

void Json::Become(JsonKind container) {
    if (!IsNull() && _kind != container) {
        ThrowMismatch(container == JsonKind::Array ? "an array" : "an object");
    }
    _kind = container;
}

} // namespace Corvel
