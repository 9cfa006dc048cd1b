#include "sdk/analytics/LevelEndSoftLockTracker.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "meta/levelend/BaseLevelEndScreenView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

namespace {

bool IsLevelEndOpen() {
    const auto ui = ServiceController::TryGet<UIController>();
    const auto screen = ui ? ui->TryGetCurrentScreen<BaseLevelEndScreenView>() : nullptr;
    return screen && (screen->IsOpen() || screen->IsOpening());
}

} // namespace

void LevelEndSoftLockTracker::OnWake() {
    EventBus::CoreMatchFinished.Subscribe(this, &LevelEndSoftLockTracker::OnGameEnd);
}

void LevelEndSoftLockTracker::OnGameEnd(int /*completedPercentage*/) {
    _wait.Stop();
    _wait = StartRoutine(WaitForLevelEndScreen());
}

Task<> LevelEndSoftLockTracker::WaitForLevelEndScreen() {
    const float deadline = Time::Now() + LevelEndAppearTimeout;
    while (!IsLevelEndOpen()) {
        if (Time::Now() >= deadline) {
            Log::Write(LogType::Exception, "Possible soft lock after level end detected");
            co_return;
        }
        co_await Wait::NextFrame();
    }
}

} // namespace Corvel
