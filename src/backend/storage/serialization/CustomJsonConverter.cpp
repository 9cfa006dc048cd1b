/*
 * Walks a JSON tree in step with the contract of its type and rewrites the integers and enums in a
 * copy. Reading makes them integers or throws, and writing turns enum integers into texts. Both
 * directions share `ConvertChildren`, which calls the given conversion again for each child.
 */
#include "backend/storage/serialization/CustomJsonConverter.h"

#include "backend/storage/serialization/StorageContract.h"
#include "engine/data/Numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Corvel::Backend {
namespace {

using Shape = StorageContract::Shape;
using Conversion = Json (*)(const Json&, const StorageContract&);

Json ConvertChildren(const Json& json, const StorageContract& contract, Conversion convert) {
    // Content of an undeclared shape is passed on whole, so the reals within it stay reals.
    if (contract.Kind == Shape::Other) {
        return json;
    }
    // A scalar or null starts as a copy of itself and has no children, so the loops leave it
    // unchanged.
    Json converted = json.IsArray() ? Json::MakeArray() : json.IsObject() ? Json::MakeObject() : json;
    for (const Json& item : json.Items()) {
        converted.Add(convert(item, contract.OfItem()));
    }
    for (const auto& [key, value] : json.Members()) {
        converted.Set(key, convert(value, contract.OfMember(key)));
    }
    return converted;
}

std::optional<std::int64_t> ToEnum(const Json& token, const EnumTable& table) {
    if (!token.IsString()) {
        // An integer is accepted even if no enumerator has it. A real gives nothing, which makes
        // `ReadNumber` throw.
        return token.IsInteger() ? std::optional(token.AsInt64()) : std::nullopt;
    }
    // Comparing as unsigned puts negative values last: of -1, 0 and 2 the smallest is 0. That one
    // stands in for a name which this table lacks.
    const std::int64_t smallest =
        std::ranges::min(table.Values(), {}, [](std::int64_t value) { return static_cast<std::uint64_t>(value); });
    return table.Parse(token.AsString(), /*ignoreCase=*/true).value_or(smallest);
}

std::optional<std::int64_t> ToInteger(const Json& token, const StorageContract& contract) {
    constexpr double Limit = 0x1p63;
    std::optional<std::int64_t> value;
    if (token.Kind() != JsonKind::Real) {
        // Integers go through their text and not through a double, which would lose digits above
        // 2^53.
        value = Numbers::TryParseInt64(token.AsString());
    } else if (std::abs(token.AsDouble()) < Limit) {
        // Rounds by the current mode, by default to the nearest with ties to even: 2.5 gives 2 and
        // 3.5 gives 4.
        value = std::llrint(token.AsDouble());
    }
    // `Max` is unsigned. A plain `<=` would turn -1 into 2^64-1 and refuse it for a signed type.
    return value && *value >= contract.Min && std::cmp_less_equal(*value, contract.Max) ? value : std::nullopt;
}

Json ReadNumber(const Json& token, const StorageContract& contract) {
    const bool isEnum = contract.Kind == Shape::Enum;
    if (token.IsNull()) {
        // A null for a type that cannot be null reads as 0, without a check of the range.
        return contract.IsNullable ? Json() : Json(0);
    }
    if (!token.IsNumber() && !token.IsString()) {
        const char* kind = token.IsBool() ? "Boolean" : token.IsArray() ? "StartArray" : "StartObject";
        throw JsonError(fmt::format("Unexpected token type '{}' when parsing {}.", kind, isEnum ? "enum" : "number"));
    }
    if (const auto value = isEnum ? ToEnum(token, *contract.Enumerators) : ToInteger(token, contract)) {
        return *value;
    }
    throw JsonError(fmt::format("Error converting value '{}' to type '{}'.", token.AsString(), contract.Name));
}

} // namespace

Json CustomJsonConverter::PrepareForReading(const Json& json, const StorageContract& contract) {
    if (contract.Kind == Shape::Integer || contract.Kind == Shape::Enum) {
        return ReadNumber(json, contract);
    }
    return ConvertChildren(json, contract, &PrepareForReading);
}

Json CustomJsonConverter::FinishWriting(const Json& json, const StorageContract& contract) {
    // A null in a nullable enum is no integer, so it falls through and is written as null.
    if (contract.Kind == Shape::Enum && json.IsInteger()) {
        return contract.Enumerators->Name(json.AsInt64());
    }
    return ConvertChildren(json, contract, &FinishWriting);
}

} // namespace Corvel::Backend
