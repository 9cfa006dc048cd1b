#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// Logs a possible soft lock when neither a level-end screen nor the home opens after a match.
class LevelEndSoftLockTracker final : public Component {
public:
    /// In game time.
    float LevelEndAppearTimeout = 2.f;

private:
    void OnWake() override;
    void OnGameEnd(int completedPercentage);
    Task<> WaitForLevelEndScreen();

    Task<> _wait;
};

} // namespace Corvel
