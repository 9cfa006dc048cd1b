#pragma once

#include <cstdint>

namespace Corvel {

/// What a lobby pedestal shows.
enum class PartyPlayerState : std::uint8_t {
    /// Empty, nobody shown.
    Default = 0,
    /// A player who has joined and is not ready.
    Joined = 1,
    Ready = 2,
    /// Waiting for a player who is expected.
    Pending = 3,
    /// A free pedestal looking for a player.
    Searching = 4,
    /// A member who has not yet come back from the previous match.
    BetweenGames = 5,
};

} // namespace Corvel
