#pragma once

#include "engine/async/Task.h"
#include "engine/data/DateTime.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Corvel::Sdk {
class IConnectivityService;
}

namespace Corvel::Backend {

/// A step that did not end in the time that it was given.
class TimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Waits that the backend's packages share.
namespace BackendWaits {

Task<> Milliseconds(int milliseconds, CancellationToken token = {});
/// Completes when the task has, however it ended. Its failure then counts as seen.
Task<> Ended(AnyTask task);
/// Waits for every task, even after one has failed, and then fails as the first of them in the list did.
Task<> AllEnded(std::vector<Task<>> tasks);
/// Cancels `step` and throws `TimeoutError` unless the task ends in time.
Task<> EndWithin(AnyTask task, CancellationSource step, int timeoutMs, CancellationToken token);

/// Runs an action with a token that the time-out cancels too. It does not wait for an action that ignores its token.
template <class T = void>
Task<T> WithTimeout(std::function<Task<T>(CancellationToken)> action, int timeoutMs, CancellationToken token) {
    token.ThrowIfCancelled();
    const auto step = CancellationSource::Linked({token});
    const Task<T> task = action(step.Token());
    co_await EndWithin(task, step, timeoutMs, token);
    co_return task.Result();
}

} // namespace BackendWaits

/// Lets a retrying operation wait for the network, in place of spending its attempts offline.
class ConnectivityAwaiter {
public:
    static DateTime StartCycleDeadlineUtc(int maxDelayMs) { return DateTime::UtcNow().AddMilliseconds(maxDelayMs); }
    static int RemainingMs(DateTime cycleDeadlineUtc);
    /// Ends normally also when the time runs out, and at once without a service.
    static Task<> WaitForConnectedAsync(std::shared_ptr<Sdk::IConnectivityService> connectivity, int timeoutMs,
                                        CancellationToken token = {});
};

} // namespace Corvel::Backend
