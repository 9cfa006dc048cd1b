/*
 * Corrects its clock from the Date header of a page, asking again after a pause of 5 seconds until
 * one can be read. StartSync stops the running loop before it starts another, so two do not
 * compete.
 */
#include "core/time/GoogleTimeController.h"

#include "engine/async/Waits.h"
#include "engine/net/Http.h"
#include "engine/runtime/Log.h"

namespace Corvel {

namespace {

constexpr float RetrySeconds = 5.f;
constexpr float NoTimeout = 0.f;

} // namespace

void GoogleTimeController::StartSync() {
    StopSync();
    StartRoutine(SyncAsync()).Forget();
}

void GoogleTimeController::OnApplicationPause(bool paused) {
    if (!paused && _isInitialized) {
        StartSync();
    }
}

Task<> GoogleTimeController::SyncAsync() {
    // Reports the clock as unsynced while asking again, though the previous correction stays in
    // use until a new answer replaces it.
    _isSafe = false;
    while (true) {
        Log::Info("GetSafe");
        const HttpResponse response = co_await Http::GetAsync(_referenceWebsite, NoTimeout);
        try {
            _clock.CorrectTo(ServerTime::FromDateHeader(response));
            _isSafe = true;
            co_return;
        } catch (const std::exception& failure) {
            Log::Error(failure.what());
        }
        co_await Wait::Seconds(RetrySeconds);
    }
}

} // namespace Corvel
