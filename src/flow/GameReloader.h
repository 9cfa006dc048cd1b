#pragma once

#include "engine/async/Task.h"

namespace Corvel {

/// Restarts the game inside the running process, with fresh services: after the save has been replaced or deleted.
class GameReloader {
public:
    /// Returns at once. A request during a restart is ignored.
    static void ReloadGame();
    /// True once after each restart, for the debug menu, which outlives it.
    static bool ConsumePendingVandorDebuggerRebind();
    static void ResetStaticState();

private:
    static Task<> ReloadGameAsync();
};

} // namespace Corvel
