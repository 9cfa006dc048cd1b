#pragma once

#include <cstdint>

namespace Corvel {

/// The views of a leaderboard, in the order of their tabs.
enum class LeaderboardTab : std::uint8_t { Friends = 0, Country = 1, World = 2 };

} // namespace Corvel
