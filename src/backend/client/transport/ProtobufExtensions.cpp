/*
 * Translates JSON to protobuf's `Struct` and `Value` and back, each direction through a pair of
 * methods that call each other for nested objects and arrays. Raw bytes, for which `Value` has no
 * kind, travel as an object with a single marker key, which the way back recognises.
 */
#include "backend/client/transport/ProtobufExtensions.h"

#include "engine/data/codec/Encoding.h"

#include <google/protobuf/struct.pb.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {
namespace {

using google::protobuf::Struct;
using google::protobuf::Value;

// Both `WrapBytes` and `TryUnwrapBytes` depend on this key; peers that exchange bytes have to
// agree on it.
constexpr const char* BytesField = "@nakamabytes";

} // namespace

Struct ProtobufExtensions::StructFromJObject(const Json& object) {
    Struct converted;
    for (const JsonMember& member : object.Members()) {
        (*converted.mutable_fields())[member.Key] = ValueFromJToken(member.Value);
    }
    return converted;
}

Value ProtobufExtensions::ValueFromJToken(const Json& token) {
    Value value;
    if (token.IsObject()) {
        *value.mutable_struct_value() = StructFromJObject(token);
    } else if (token.IsArray()) {
        // Asking for the mutable list already sets the kind, so an empty array stays a list
        // instead of an unset value.
        auto& list = *value.mutable_list_value();
        for (const Json& item : token.Items()) {
            *list.add_values() = ValueFromJToken(item);
        }
    } else if (token.IsNumber()) {
        // Whole numbers beyond 2^53 can change: 9007199254740993 arrives as 9007199254740992.
        value.set_number_value(token.AsDouble());
    } else if (token.IsString()) {
        value.set_string_value(token.AsString());
    } else if (token.IsBool()) {
        value.set_bool_value(token.AsBool());
    } else {
        value.set_null_value(google::protobuf::NULL_VALUE);
    }
    return value;
}

Json ProtobufExtensions::JObjectFromStruct(const Struct& object) {
    // Protobuf's map iterates in no fixed order. The views and pointers lead into `object`, so
    // nothing is copied for the sorting.
    std::map<std::string_view, const Value*> sorted;
    for (const auto& [key, value] : object.fields()) {
        sorted.emplace(key, &value);
    }
    Json converted = Json::MakeObject();
    for (const auto& [key, value] : sorted) {
        converted.Set(key, JTokenFromValue(*value));
    }
    return converted;
}

Json ProtobufExtensions::JTokenFromValue(const Value& value) {
    switch (value.kind_case()) {
    case Value::kNumberValue:
        return value.number_value();
    case Value::kStringValue:
        return value.string_value();
    case Value::kBoolValue:
        return value.bool_value();
    case Value::kStructValue: {
        // The object `{"@nakamabytes": "AQI="}` becomes the string `AQI=`. If the text is not
        // valid Base64, the object is converted like any other.
        const auto bytes = TryUnwrapBytes(value.struct_value());
        return bytes ? Json(Encoding::ToBase64(*bytes)) : JObjectFromStruct(value.struct_value());
    }
    case Value::kListValue: {
        Json items = Json::MakeArray();
        for (const Value& item : value.list_value().values()) {
            items.Add(JTokenFromValue(item));
        }
        return items;
    }
    // Covers both an explicit null and a value whose kind was never set.
    default:
        return nullptr;
    }
}

Value ProtobufExtensions::WrapBytes(std::string_view bytes) {
    return ValueFromJToken(Json::MakeObject({{BytesField, Encoding::ToBase64(bytes)}}));
}

// Only an object with the marker as its single field, holding a string, counts as bytes. A second
// field makes it ordinary data, and so does text that fails to decode.
std::optional<std::string> ProtobufExtensions::TryUnwrapBytes(const Struct& object) {
    const auto field = object.fields().find(BytesField);
    // The test for the end must come before `field->second` is read.
    if (object.fields_size() != 1 || field == object.fields().end() || !field->second.has_string_value()) {
        return std::nullopt;
    }
    return Encoding::TryFromBase64(field->second.string_value());
}

} // namespace Corvel::Backend
