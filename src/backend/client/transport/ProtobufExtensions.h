#pragma once

#include "engine/data/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Struct;
class Value;
} // namespace google::protobuf

namespace Corvel::Backend {

/// Converts between JSON and the wire's free-form values. Every number travels as a double, and since the wire keeps no
/// order, an object comes back sorted by key.
class ProtobufExtensions {
public:
    /// Anything but an object gives an empty struct.
    static google::protobuf::Struct StructFromJObject(const Json& object);
    static google::protobuf::Value ValueFromJToken(const Json& token);
    static Json JObjectFromStruct(const google::protobuf::Struct& object);
    /// Wrapped bytes come back as their Base64 text.
    static Json JTokenFromValue(const google::protobuf::Value& value);

    static google::protobuf::Value WrapBytes(std::string_view bytes);
    static std::optional<std::string> TryUnwrapBytes(const google::protobuf::Struct& object);
};

} // namespace Corvel::Backend
