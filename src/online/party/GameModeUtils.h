#pragma once

#include "online/party/MultiplayerGameMode.h"

namespace Corvel {

struct GameModeConfig;

/// Finds the configuration of a party mode.
class GameModeUtils {
public:
    /// Throws `std::invalid_argument` for a value outside the modes.
    static const GameModeConfig& GetConfig(MultiplayerGameMode mode);
};

} // namespace Corvel
