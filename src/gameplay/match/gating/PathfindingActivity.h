#pragma once

#include "core/signals/GameMode.h"
#include "engine/math/Bounds.h"

#include <optional>

namespace Corvel {

/// Suspends the bots' path searches behind the menus, and remembers which part of the graph went stale meanwhile.
class PathfindingActivity {
public:
    static bool IsPathfindingActive();
    static bool GateMenuPathfinding();
    static bool GateAppliesToActiveMode();
    static bool DebugForceGate();
    static void SetDebugForceGate(bool isForced);

    static void SetInGame(bool isInGame);
    static void SetActiveGameMode(GameMode mode);
    static void SetAutoRunActive(bool isActive);

    /// Whether to patch the graph in the box now. If not, the box is remembered.
    static bool TryAllowGraphMutation(const Bounds& box);
    static void NotifyGraphUpdateSkipped(const Bounds& box);
    static void NotifyScanCompleted();
    static std::optional<Bounds> TryConsumeDirtyBounds();
    static void ResetStatics();
};

} // namespace Corvel
