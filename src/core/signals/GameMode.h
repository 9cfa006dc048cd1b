/*
 * Gives the game modes fixed one-byte values, None being 100.
 */
#pragma once

#include <cstdint>

namespace Corvel {

enum class GameMode : uint8_t { Default = 0, TeamBattle = 1, PartyMode = 2, None = 100 };

} // namespace Corvel
