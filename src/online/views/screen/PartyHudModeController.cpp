/*
 * Polls the match runner on update until a verified frame yields the game mode, then switches the
 * mode roots and scales the minimap. After that the flag keeps updates idle until Restart, which
 * also runs on enable, hides the roots and searches again.
 */
#include "online/views/screen/PartyHudModeController.h"

#include "core/logging/VandorLogger.h"
#include "engine/scene/Node.h"
#include "online/simulation/Frame.h"
#include "online/views/kit/LockstepMatchRunner.h"

#include <fmt/format.h>

namespace Corvel::Online {

using Simulation::MultiplayerGameMode;

void PartyHudModeController::Restart() {
    _resolved = false;
    for (const ModeRoot& root : _modeRoots) {
        if (root.Root) {
            root.Root->SetActive(false);
        }
    }
    TryResolve();
}

void PartyHudModeController::OnUpdate() {
    if (!_resolved) {
        TryResolve();
    }
}

void PartyHudModeController::TryResolve() {
    // With no runner or no verified frame yet, _resolved stays false and the next update tries
    // again.
    const Simulation::Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (!frame) {
        return;
    }
    const MultiplayerGameMode mode = frame->Config().GameMode;
    for (const ModeRoot& root : _modeRoots) {
        if (!root.Root) {
            VandorLogger::LogError(
                fmt::format("PartyHudModeController: ModeRoot for {} has no Root assigned",
                            root.Mode == MultiplayerGameMode::TeamBattle ? "TeamBattle" : "PaintBrawl"));
            continue;
        }
        root.Root->SetActive(root.Mode == mode);
    }
    // Both modes write the scale, so a minimap enlarged to 1.15 returns to 1 when the mode
    // changes.
    if (_minimap) {
        _minimap->SetLocalScale(mode == MultiplayerGameMode::TeamBattle ? TeamBattleMinimapScale : 1.f);
    }
    _resolved = true;
}

} // namespace Corvel::Online
