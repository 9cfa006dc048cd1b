/*
 * Watches whether the game moves on after a match and logs an exception entry if it does not.
 * Waking subscribes to the end of matches, and each such end starts a routine that checks the
 * current screen once per frame. The routine ends quietly when the match has been left, or with
 * the log entry at the deadline.
 */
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

/// A season match that earned no prize ends at home without a level end, which is no soft lock either.
bool HasLeftTheMatch() {
    const auto ui = ServiceController::TryGet<UIController>();
    // Without a UIController the match does not count as left, so the wait runs on towards the
    // deadline.
    if (!ui) {
        return false;
    }
    if (const auto levelEnd = ui->TryGetCurrentScreen<BaseLevelEndScreenView>()) {
        return levelEnd->IsOpen() || levelEnd->IsOpening();
    }
    return static_cast<bool>(ui->TryGetCurrentScreen<HomeScreenView>());
}

} // namespace

void LevelEndSoftLockTracker::OnWake() {
    EventBus::CoreMatchFinished.Subscribe(this, &LevelEndSoftLockTracker::OnGameEnd);
}

void LevelEndSoftLockTracker::OnGameEnd(int /*completedPercentage*/) {
    // Ends the wait of an earlier match, so that two routines do not run side by side.
    _wait.Stop();
    _wait = StartRoutine(WaitForLevelEndScreen());
}

Task<> LevelEndSoftLockTracker::WaitForLevelEndScreen() {
    // A match that ends at 100 seconds with a timeout of 2 is logged on the first frame at or
    // after 102.
    const float deadline = Time::Now() + LevelEndAppearTimeout;
    while (!HasLeftTheMatch()) {
        if (Time::Now() >= deadline) {
            Log::Write(LogType::Exception, "Possible soft lock after level end detected");
            co_return;
        }
        co_await Wait::NextFrame();
    }
}

} // namespace Corvel
