#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Corvel {

/// One custom property of a room or of a player in it. The types are the ones the room service carries as they are.
using RoomValue =
    std::variant<std::monostate, bool, std::uint8_t, std::int32_t, std::int64_t, float, double, std::string>;

/// Custom properties by key. A value of `std::monostate` in a change removes the key.
using RoomProperties = std::map<std::string, RoomValue, std::less<>>;

namespace RoomValues {

/// The stored value when it is there with exactly that type.
template <class T>
const T* Find(const RoomProperties& properties, std::string_view key) {
    const auto found = properties.find(key);
    return found == properties.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
std::optional<T> Get(const RoomProperties& properties, std::string_view key) {
    const T* value = Find<T>(properties, key);
    return value ? std::optional<T>(*value) : std::nullopt;
}

inline bool IsTrue(const RoomProperties& properties, std::string_view key) {
    const bool* value = Find<bool>(properties, key);
    return value && *value;
}

} // namespace RoomValues

} // namespace Corvel
