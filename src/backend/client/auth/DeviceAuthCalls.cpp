/*
 * Runs device sign-ins under a time-out and remembers each in _running, which DrainAsync empties
 * before a caller starts the next one.
 */
#include "backend/client/auth/DeviceAuthCalls.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/client/package/NakamaSettingsAsset.h"
#include "engine/async/Waits.h"

#include <fmt/format.h>

namespace Corvel::Backend {

Task<Session> DeviceAuthCalls::RunAsync(Authenticate authenticate, CancellationToken token) {
    const auto tracked = [&](CancellationToken bounded) {
        const Task<Session> call = authenticate(bounded);
        // Recorded before the time-out can end the wait, so a call that outlives it is still found
        // by DrainAsync.
        _running.push_back(BackendWaits::Ended(call));
        return call;
    };
    co_return co_await BackendWaits::WithTimeout<Session>(tracked, _settings.ResolveInitTimeoutMs(), token);
}

Task<> DeviceAuthCalls::DrainAsync(CancellationToken token) {
    const int timeoutMs = _settings.ResolveInitTimeoutMs();
    const DateTime deadline = ConnectivityAwaiter::StartCycleDeadlineUtc(timeoutMs);
    token.ThrowIfCancelled();
    // While an earlier timed-out drain is pending, the loop is skipped and the throw below comes
    // at once. Each round looks at the list again, because RunAsync may have added calls during
    // the wait, and the rounds share one deadline.
    while (_timedOutDrain.IsCompleted()) {
        std::erase_if(_running, [](const Task<>& call) { return call.IsCompleted(); });
        if (_running.empty()) {
            co_return;
        }
        const Task<> calls = Wait::All(_running);
        const auto secondsLeft = static_cast<float>((deadline - DateTime::UtcNow()).TotalSeconds());
        if (!co_await Wait::Within(calls, secondsLeft, token)) {
            _timedOutDrain = calls;
        }
    }
    NakamaLogger::Auth().Warn(fmt::format(
        "Native device-auth drain still running after {}ms; not starting another AuthenticateAsyncWithDeviceId",
        timeoutMs));
    throw NativeDeviceAuthDrainTimeoutException(
        fmt::format("Native device-auth drain timed out after {}ms.", timeoutMs));
}

} // namespace Corvel::Backend
