/*
 * Counts pause requests, so nested pauses stop time once and the last release restores it. From
 * scale 1, two pauses and one unpause leave the count at 1 and time stopped.
 */
#include "gameplay/match/PauseController.h"

#include "core/logging/VandorLogger.h"
#include "engine/runtime/Time.h"

#include <utility>

namespace Corvel {

void PauseController::PauseGame() {
    if (++_pauseCount > 1) {
        return;
    }
    // The request is already counted here, so its matching UnpauseGame still balances, and the
    // empty saved scale makes that release leave time alone.
    if (Time::Scale() <= 0.f) {
        VandorLogger::LogError("Trying to pause game with TimeScale = 0. It will freeze the game. Ignoring...");
        return;
    }
    _prevTimeScale = Time::Scale();
    Time::SetScale(0.f);
}

void PauseController::UnpauseGame() {
    if (_pauseCount <= 0) {
        VandorLogger::LogError("Trying to unpause game with negative pause count. Ignoring...");
        return;
    }
    if (--_pauseCount > 0) {
        return;
    }
    if (const std::optional<float> taken = std::exchange(_prevTimeScale, std::nullopt)) {
        Time::SetScale(*taken);
    }
}

} // namespace Corvel
