#pragma once

#include <cstdint>

namespace Corvel {

/// The modes of a party match.
enum class MultiplayerGameMode : std::int32_t { PaintBrawl = 0, TeamBattle = 1 };

} // namespace Corvel
