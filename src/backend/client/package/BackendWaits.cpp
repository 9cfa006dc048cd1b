/*
 * Bridges plain millisecond time-outs and task lists to the engine's `Wait` functions. `Ended`
 * turns any outcome into a normal end; `AllEnded` and `EndWithin` build on it, so that a failed
 * task does not cut their wait short.
 */
#include "backend/client/package/BackendWaits.h"

#include "engine/async/Waits.h"
#include "sdk/core/connectivity/IConnectivityService.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Corvel::Backend {
namespace {

// 1500 becomes 1.5f; an integer division would drop the half second.
float ToSeconds(int milliseconds) {
    return static_cast<float>(milliseconds) / 1000.f;
}

} // namespace

Task<> BackendWaits::Milliseconds(int milliseconds, CancellationToken token) {
    return Wait::UnscaledSeconds(ToSeconds(milliseconds), std::move(token));
}

Task<> BackendWaits::Ended(AnyTask task) {
    try {
        co_await Wait::All(std::vector{task});
    } catch (...) {
        // Reporting it is up to those who wait for the task itself.
    }
}

Task<> BackendWaits::AllEnded(std::vector<Task<>> tasks) {
    for (const Task<>& task : tasks) {
        co_await Ended(task);
    }
    // All have ended here, so the first failure in list order wins, even if a later task failed
    // sooner.
    for (const Task<>& task : tasks) {
        task.Result();
    }
}

Task<> BackendWaits::EndWithin(AnyTask task, CancellationSource step, int timeoutMs, CancellationToken token) {
    // A task that fails in time also passes; `WithTimeout` then gets the error from `Result`.
    if (!co_await Wait::Within(Ended(task), ToSeconds(timeoutMs), token)) {
        step.Cancel();
        throw TimeoutError(fmt::format("Operation timed out after {}ms.", timeoutMs));
    }
}

int ConnectivityAwaiter::RemainingMs(DateTime cycleDeadlineUtc) {
    // A passed deadline gives 0, never a negative number, and so does less than one millisecond:
    // `isOver` compares with exactly 0.
    return static_cast<int>(std::max(0.0, (cycleDeadlineUtc - DateTime::UtcNow()).TotalMilliseconds()));
}

Task<> ConnectivityAwaiter::WaitForConnectedAsync(std::shared_ptr<Sdk::IConnectivityService> connectivity,
                                                  int timeoutMs, CancellationToken token) {
    token.ThrowIfCancelled();
    const DateTime deadline = StartCycleDeadlineUtc(timeoutMs);
    const auto isOver = [connectivity, deadline] {
        return !connectivity || connectivity->CurrentState() == Sdk::NetworkState::Connected ||
               RemainingMs(deadline) == 0;
    };
    if (!isOver()) {
        co_await Wait::Until(isOver, token);
    }
}

} // namespace Corvel::Backend
