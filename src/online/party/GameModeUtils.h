#pragma once

#include "online/party/MultiplayerGameMode.h"

#include <vector>

namespace Corvel {

struct GameModeConfig;

/// Finds the configuration of a party mode.
class GameModeUtils {
public:
    /// Throws `std::invalid_argument` for a value outside the modes.
    static GameModeConfig& GetConfig(MultiplayerGameMode mode);
    /// The enabled modes (or all, once a friend unlocked party play) whose first appearance has come, by priority.
    static void FillEnabledModesByPriority(std::vector<const GameModeConfig*>& result);
    /// The mode picked last when it is still enabled, else the first enabled one, else paint brawl.
    static MultiplayerGameMode GetDefaultGameMode();
};

} // namespace Corvel
