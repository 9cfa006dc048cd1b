/*
 * Awaits the prewarm steps one at a time, in the order they were added, and times the whole run.
 * StartPrewarm stores the task that WaitForPrewarm hands out, so a wait covers the run only if it
 * is asked for after the start. The end is announced even when the run was cancelled.
 */
#include "core/assets/BundlesPrewarmController.h"

#include "core/assets/BundlesPrewarmDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/runtime/Time.h"

namespace Corvel {

void BundlesPrewarmController::StartPrewarm() {
    if (IsDisposed() || _hasStartedPrewarm || !BundlesPrewarmDebugSettings::IsEnabled()) {
        return;
    }
    _hasStartedPrewarm = true;
    _prewarmTask = PrewarmBundles();
}

Task<> BundlesPrewarmController::WaitForPrewarm() const {
    return BundlesPrewarmDebugSettings::WaitForBundles() ? _prewarmTask : Task<>();
}

Task<> BundlesPrewarmController::PrewarmBundles() {
    const double start = Clock::Monotonic();
    // The cancellation is held back as a flag, so that the duration is stored and the event raised
    // before it is thrown on to whoever awaits the task.
    const bool wasCancelled = co_await RunSteps(LifetimeToken()).SuppressCancellation();
    _prewarmDurationMilliseconds = static_cast<std::int64_t>((Clock::Monotonic() - start) * 1000.);
    PrewarmCompleted.Raise();
    if (wasCancelled) {
        throw OperationCancelled();
    }
}

Task<> BundlesPrewarmController::RunSteps(CancellationToken token) {
    for (const Ref<BundlePrewarmer> step : _bundlePrewarmers) {
        // The try stands inside the loop: a step that fails is logged, and the next one still gets
        // its turn.
        try {
            if (step && step->CanPrewarm()) {
                co_await step->Prewarm(token);
            }
        } catch (const std::exception& failure) {
            VandorLogger::LogError(fmt::format("Failed to prewarm {}: {}", step->TypeName(), failure.what()),
                                   LogCategory::Assets);
        }
    }
}

void BundlesPrewarmController::OnDispose() {
    for (const Handle<BundlePrewarmer>& step : _bundlePrewarmers) {
        if (step) {
            step->Dispose();
        }
    }
}

} // namespace Corvel
