#pragma once

#include "online/rooms/RoomValue.h"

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

} // namespace RoomWire

} // namespace Corvel
