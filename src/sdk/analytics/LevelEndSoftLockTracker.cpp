#include "sdk/analytics/LevelEndSoftLockTracker.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "meta/home/HomeScreenView.h"
#include "meta/levelend/BaseLevelEndScreenView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

namespace {

template <class Screen>
bool IsShowing(const UIController& ui) {
    const auto screen = ui.TryGetCurrentScreen<Screen>();
    return screen && (screen->IsOpen() || screen->IsOpening());
}

/// A season match that reached no prize goes straight home, which is no soft lock either.
bool IsPastTheMatch() {
    const auto ui = ServiceController::TryGet<UIController>();
    return ui && (IsShowing<BaseLevelEndScreenView>(*ui) || IsShowing<HomeScreenView>(*ui));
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
    while (!IsPastTheMatch()) {
        if (Time::Now() >= deadline) {
            Log::Write(LogType::Exception, "Possible soft lock after level end detected");
            co_return;
        }
        co_await Wait::NextFrame();
    }
}

} // namespace Corvel
