/*
 * Turns protobuf values into the game's own records: numbers into enumeration members, repeated
 * fields into vectors and optional messages into std::optional. The player helpers are the general
 * ones with NakamaProtoMapper::MapPlayerData filled in.
 */
#pragma once

#include "backend/client/adapters/NakamaProtoMapper.h"
#include "backend/client/records/PlayerData.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Corvel::Backend {

/// The conversions that the game's own adapters share.
namespace WireMapping {

/// Throws `std::out_of_range` for a number that the enumeration does not have.
template <class E>
E MapEnum(int number, std::string_view enumeration, std::string_view service) {
    // An unknown number is refused, not cast, so that no value without a member travels further
    // into the game.
    if (const auto member = Enum::FromNumber<E>(number)) {
        return *member;
    }
    throw std::out_of_range(
        fmt::format("Unknown {} on the wire; regenerate the vendored {}. (value {})", enumeration, service, number));
}

// Keeps the order of the messages, and an empty field gives an empty vector. If map throws for one
// element, the whole conversion fails.
template <class Repeated, class Map>
auto MapAll(const Repeated& messages, Map map) {
    std::vector<std::invoke_result_t<Map, typename Repeated::const_reference>> records;
    records.reserve(messages.size());
    for (const auto& message : messages) {
        records.push_back(map(message));
    }
    return records;
}

// The caller passes presence separately because a protobuf getter answers a default message for an
// unset field. When absent, map is not called.
template <class Message, class Map>
auto MapIf(bool isPresent, const Message& message, Map map) {
    return isPresent ? std::optional(map(message)) : std::nullopt;
}

inline std::optional<PlayerData> MapPlayer(bool isPresent, const nakama::api::PlayerData& player) {
    return MapIf(isPresent, player, NakamaProtoMapper::MapPlayerData);
}

template <class Repeated>
std::vector<PlayerData> MapPlayers(const Repeated& players) {
    return MapAll(players, NakamaProtoMapper::MapPlayerData);
}

} // namespace WireMapping

} // namespace Corvel::Backend
