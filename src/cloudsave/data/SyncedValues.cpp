/*
 * Moves single values between the key/value store, memory and JSON. FromJson screens the token,
 * then hands it to the type's ValueFromJson, which changes only the member in memory.
 * SaveToLocalStorage must follow to keep it, because ToJson reloads from the store first and would
 * overwrite an unsaved value.
 */
#include "cloudsave/data/SyncedValues.h"

#include "core/storage/VandorStorage.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Corvel {
namespace {

std::string_view KindName(JsonKind kind) {
    switch (kind) {
    case JsonKind::Null:
        return "Null";
    case JsonKind::Array:
        return "Array";
    case JsonKind::Object:
        return "Object";
    default:
        return "Value";
    }
}

// The whole text must be one number: "12a" stops from_chars before the end and throws, as do empty
// text, a leading space or plus sign, and a value beyond 64 bits.
std::int64_t ParseDecimal(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        throw std::invalid_argument(fmt::format("'{}' is not a decimal integer", text));
    }
    return value;
}

} // namespace

void IBaseSyncedValue::FromJson(const Json& json) {
    const JsonKind kind = json.Kind();
    if (kind != JsonKind::Bool && kind != JsonKind::Integer && kind != JsonKind::Real && kind != JsonKind::String) {
        throw JsonError(fmt::format("Unexpected TokenType: {} for {}", KindName(kind), TypeName()));
    }
    ValueFromJson(json);
}

void IntSyncedValue::LoadFromLocalStorage() {
    Value = VandorStorage::GetInt(Key());
}

void IntSyncedValue::SaveToLocalStorage() {
    VandorStorage::SetInt(Key(), Value);
}

void IntSyncedValue::ValueFromJson(const Json& json) {
    if (json.IsBool()) {
        Value = json.AsBool() ? 1 : 0;
        return;
    }
    if (json.Kind() == JsonKind::Real) {
        // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The range check has
        // to precede the cast, which is undefined for NaN, infinity or a value outside int.
        const double rounded = std::round(json.AsDouble());
        if (!std::isfinite(rounded) || std::abs(rounded) > 2147483647.0) {
            throw JsonError(fmt::format("{} does not fit {}", json.AsDouble(), TypeName()));
        }
        Value = static_cast<int>(rounded);
        return;
    }
    Value = json.AsInt();
}

void LongSyncedValue::LoadFromLocalStorage() {
    // The "0" default lets a missing key load as zero, since ParseDecimal would throw on empty
    // text.
    const std::string text = VandorStorage::GetString(Key(), "0");
    Value = ParseDecimal(text);
}

void LongSyncedValue::SaveToLocalStorage() {
    VandorStorage::SetString(Key(), std::to_string(Value));
}

void LongSyncedValue::ValueFromJson(const Json& json) {
    Value = json.IsString() ? ParseDecimal(json.AsString()) : json.AsInt64();
}

void FloatSyncedValue::LoadFromLocalStorage() {
    Value = VandorStorage::GetFloat(Key());
}

void FloatSyncedValue::SaveToLocalStorage() {
    VandorStorage::SetFloat(Key(), Value);
}

void FloatSyncedValue::ValueFromJson(const Json& json) {
    Value = json.AsFloat();
}

void BoolSyncedValue::LoadFromLocalStorage() {
    Value = VandorStorage::GetInt(Key()) == 1;
}

void BoolSyncedValue::SaveToLocalStorage() {
    VandorStorage::SetInt(Key(), Value ? 1 : 0);
}

void BoolSyncedValue::ValueFromJson(const Json& json) {
    // Matches the rule for stored integers: 1 is true, while 0 and 2 are false.
    if (json.IsInteger()) {
        Value = json.AsInt64() == 1;
        return;
    }
    Value = json.AsBool();
}

void StringSyncedValue::LoadFromLocalStorage() {
    Value = VandorStorage::GetString(Key());
}

void StringSyncedValue::SaveToLocalStorage() {
    VandorStorage::SetString(Key(), Value);
}

void StringSyncedValue::ValueFromJson(const Json& json) {
    if (json.IsString()) {
        Value = json.AsString();
        return;
    }
    // A number is kept as its JSON text, so an integer 250 becomes "250".
    Value = json.IsBool() ? (json.AsBool() ? "true" : "false") : json.Dump();
}

} // namespace Corvel
