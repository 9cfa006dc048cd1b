/*
 * Decides whether path searches may run and collects the graph areas whose update was refused
 * meanwhile. The setters feed one shared state, and IsPathfindingActive weighs it afresh on each
 * call, so a change counts from the next question on. Refused boxes merge into one, which waits
 * until it is consumed or a completed scan drops it.
 */
#include "gameplay/match/gating/PathfindingActivity.h"

#include "engine/runtime/UntilShutdown.h"
#include "features/FeatureManager.h"
#include "gameplay/match/config/GameplayCostMitigationConfig.h"

namespace Corvel {
namespace {

struct PathGateState {
    std::optional<Bounds> DirtyBounds;
    /// Read once, when the configuration has arrived.
    std::optional<bool> IsConfiguredToGate;
    GameMode ActiveGameMode = GameMode::Default;
    bool IsInGame = false;
    bool IsAutoRunActive = false;
    bool DebugForceGate = false;
};

PathGateState& Gate() {
    return Engine::UntilShutdown<PathGateState>();
}

} // namespace

bool PathfindingActivity::IsPathfindingActive() {
    // Any one of the four opens the gate. In Default mode with gating on, no auto-run and no
    // match, the answer is false; SetInGame(true) alone turns it to true.
    return !GateAppliesToActiveMode() || !GateMenuPathfinding() || Gate().IsAutoRunActive || Gate().IsInGame;
}

bool PathfindingActivity::GateMenuPathfinding() {
    PathGateState& gate = Gate();
    // Before the features are initialized nothing is stored, so a later call tries again and the
    // gate stays off unless forced.
    if (!gate.IsConfiguredToGate && FeatureManager::IsInitialized()) {
        const auto& mitigation = FeatureManager::Configuration().GameplayCostMitigation;
        gate.IsConfiguredToGate = mitigation.IsEnabled() && mitigation.Config().GateMenuPathfinding;
    }
    return gate.DebugForceGate || gate.IsConfiguredToGate.value_or(false);
}

bool PathfindingActivity::GateAppliesToActiveMode() {
    return Gate().ActiveGameMode == GameMode::Default || Gate().ActiveGameMode == GameMode::None;
}

bool PathfindingActivity::DebugForceGate() {
    return Gate().DebugForceGate;
}

void PathfindingActivity::SetDebugForceGate(bool isForced) {
    Gate().DebugForceGate = isForced;
}

void PathfindingActivity::SetInGame(bool isInGame) {
    Gate().IsInGame = isInGame;
}

void PathfindingActivity::SetActiveGameMode(GameMode mode) {
    Gate().ActiveGameMode = mode;
}

void PathfindingActivity::SetAutoRunActive(bool isActive) {
    Gate().IsAutoRunActive = isActive;
}

bool PathfindingActivity::TryAllowGraphMutation(const Bounds& box) {
    if (IsPathfindingActive()) {
        return true;
    }
    NotifyGraphUpdateSkipped(box);
    return false;
}

void PathfindingActivity::NotifyGraphUpdateSkipped(const Bounds& box) {
    std::optional<Bounds>& dirty = Gate().DirtyBounds;
    if (dirty) {
        // The merged box also covers the ground between: 0 to 1 and 5 to 6 on an axis become 0 to
        // 6.
        dirty->Encapsulate(box);
    } else {
        dirty = box;
    }
}

void PathfindingActivity::NotifyScanCompleted() {
    Gate().DirtyBounds.reset();
}

std::optional<Bounds> PathfindingActivity::TryConsumeDirtyBounds() {
    return std::exchange(Gate().DirtyBounds, std::nullopt);
}

void PathfindingActivity::ResetStatics() {
    Gate() = {};
}

} // namespace Corvel
