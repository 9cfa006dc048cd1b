#pragma once

#include <cstdint>

namespace Corvel {

/// Why a player is on a party room's kick list; its number travels in the room.
enum class PartyKickReason : std::int32_t {
    Unknown = 0,
    HostDecision = 1,
    NotReady = 2,
    PartyFull = 3,
    IncompatibleVersion = 4,
};

} // namespace Corvel
