#pragma once

#include "online/rooms/RoomValue.h"

#include <string>
#include <string_view>

namespace Corvel {

class Json;

/// How room properties travel: each value as [type, value], so that a byte stays a byte and a float a float; null
/// removes a key.
namespace RoomWire {

Json EncodeValue(const RoomValue& value);
/// `std::monostate` for anything else.
RoomValue DecodeValue(const Json& value);
Json EncodeProperties(const RoomProperties& properties);
RoomProperties DecodeProperties(const Json& properties);

/// Why an answer that is not the one awaited failed: the service's own message, or `fallback` with what it answered
/// instead, so that a failure always says something.
std::string RefusalText(const Json* answer, std::string_view fallback);

} // namespace RoomWire

} // namespace Corvel
