/*
 * Puts the player's vibration setting in front of whatever a concrete controller does. A play is
 * checked here and then reaches the derived class through PlayInternal, either at once or after a
 * wait of some frames that Dispose can cancel.
 */
#include "appservices/haptics/AbstractHapticController.h"

#include "core/async/VandorTask.h"
#include "core/services/ServiceController.h"
#include "engine/haptics/HapticPlayer.h"
#include "meta/home/settings/SettingsController.h"

namespace Corvel {

// The watcher is cleared and not disposed, since the provider may take this controller into use again.
void AbstractHapticController::Dispose() {
    _deferWatcher.ClearTokenSource();
}

// Without a settings service the answer is false, so nothing is played until the setting can be
// read.
bool AbstractHapticController::IsVibrationActive() const {
    const auto& settings = _settingsController.TryGet();
    return settings && settings->Model.IsVibrationActive();
}

void AbstractHapticController::SetEnabled(bool isEnabled) {
    HapticPlayer::SetEnabled(isEnabled);
}

void AbstractHapticController::TryPlay(HapticGroups hapticGroup, LegacyHapticGroups legacyHapticGroup) {
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Play(hapticGroup, legacyHapticGroup);
    }
}

void AbstractHapticController::Play(HapticGroups hapticGroup, LegacyHapticGroups, int deferFrame) {
    if (!IsVibrationActive()) {
        return;
    }
    if (deferFrame < 1) {
        PlayInternal(hapticGroup);
    } else {
        PlayDeferredAsync(hapticGroup, deferFrame).Forget();
    }
}

Tween AbstractHapticController::PlayDuration(float duration) {
    return IsVibrationActive() ? PlayDurationInternal(duration) : Tween();
}

Task<> AbstractHapticController::PlayDeferredAsync(HapticGroups hapticGroup, int frames) {
    co_await VandorTask::DelayFrame(frames, _deferWatcher.InitTokenSource());
    // Going through Play again, and not straight to PlayInternal, drops the vibration if the
    // player has switched it off during the wait.
    Play(hapticGroup);
}

} // namespace Corvel
