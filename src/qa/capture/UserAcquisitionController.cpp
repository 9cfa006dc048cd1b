/*
 * Holds the capture overrides and passes them on to the services of the running match. A setter
 * looks its target service up at the moment of the call, so the tool keeps no handle to a match.
 * The camera and speed values can also be read through static getters, which fall back to neutral
 * values when the tool isn't registered.
 */
#include "qa/capture/UserAcquisitionController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/PlayerDebugger.h"

namespace Corvel {

void UserAcquisitionController::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Video Capture");
}

float UserAcquisitionController::CameraSizeMultiplier() {
    const auto tool = ServiceController::TryGet<UserAcquisitionController>();
    return tool ? tool->_cameraSizeMultiplier : UsualCameraPercent;
}

float UserAcquisitionController::PlayerSpeedMultiplier() {
    const auto tool = ServiceController::TryGet<UserAcquisitionController>();
    return tool ? tool->_playerSpeedMultiplier : 1.f;
}

// The percentage is stored even when no match is running, so `CameraSizeMultiplier` still reports
// it to later callers.
void UserAcquisitionController::SetCameraMultiplier(float percent) {
    _cameraSizeMultiplier = percent;
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->SetCameraMultiplier(percent);
    }
}

// Unlike the other setters, this one stores nothing without a match: entering 2 then leaves the
// multiplier at its earlier value, 1 by default.
void UserAcquisitionController::SetPlayerSpeed(float multiplier) {
    const auto match = ServiceController::TryGet<GameplayController>();
    if (!match) {
        return;
    }
    _playerSpeedMultiplier = multiplier;
    match->UpdateLocalPlayerBaseSpeed(multiplier);
}

void UserAcquisitionController::SetInvincibility(bool invincible) {
    _isInvincible = invincible;
    if (const auto debugger = ServiceController::TryGet<PlayerDebugger>()) {
        debugger->SetDebugInvincibility(invincible, /*silent=*/true);
    }
}

void UserAcquisitionController::UAHideGamePlayUI(bool hide) {
    _isInterfaceHidden = hide;
    if (const auto match = ServiceController::TryGet<GameplayController>()) {
        match->UAHideGamePlayUI(hide);
    }
}

// The fields show the stored values, and edits go through the setters so that a running match
// hears of them too. The callbacks capture `this`, so the controller must outlive the menu's use
// of them.
void UserAcquisitionController::DrawDebuggerMenu(FieldGroup& group) {
    group.FloatField("Camera Size %", _cameraSizeMultiplier, [this](float percent) { SetCameraMultiplier(percent); });
    group.FloatField("Player Speed x", _playerSpeedMultiplier, [this](float speed) { SetPlayerSpeed(speed); });
    group.ToggleField("Invincible", _isInvincible, [this](bool invincible) { SetInvincibility(invincible); });
    group.ToggleField("Hide Match Interface", _isInterfaceHidden, [this](bool hide) { UAHideGamePlayUI(hide); });
}

} // namespace Corvel
