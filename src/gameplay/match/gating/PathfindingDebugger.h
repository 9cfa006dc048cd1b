/*
 * Puts a toggle into the debug menu for as long as the service is registered there, reading and
 * writing the flag held by PathfindingActivity.
 */
#pragma once

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "gameplay/match/gating/PathfindingActivity.h"

namespace Corvel {

/// The debug menu's switch for the gate on path searches.
class PathfindingDebugger final : public Object, public IService, public IDisposable, public IDebuggable {
public:
    void OnServiceInitialize() override { VandorDebugger::TryAdd(this, "A* Debug"); }
    void Dispose() override { VandorDebugger::TryRemove(this); }

    void DrawDebuggerMenu(FieldGroup& group) override {
        // Switching it off does not open the gate by itself: the configured value then decides.
        group.ToggleField("Force Gate Menu Pathfinding", PathfindingActivity::DebugForceGate(),
                          &PathfindingActivity::SetDebugForceGate);
    }
};

} // namespace Corvel
