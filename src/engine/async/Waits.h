#pragma once

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

/// Waits on the main loop. Each looks at its token when it starts and then each time the loop reaches its phase, and
/// throws OperationCancelled from there, never from inside the call that cancelled.
namespace Corvel::Wait {

/// Game time, which stands still at time scale 0.
Task<> Seconds(float seconds, CancellationToken token = {});
Task<> UnscaledSeconds(float seconds, CancellationToken token = {});
Task<> Frames(int count, CancellationToken token = {}, Phase phase = Phase::Update);
Task<> NextFrame(CancellationToken token = {}, Phase phase = Phase::Update);
/// The next time that the loop reaches the phase, which may be in this frame.
Task<> Yield(Phase phase = Phase::Update, CancellationToken token = {});
/// The predicate is first asked when the loop next reaches the phase.
Task<> Until(std::function<bool()> predicate, CancellationToken token = {}, Phase phase = Phase::Update);
Task<> While(std::function<bool()> predicate, CancellationToken token = {}, Phase phase = Phase::Update);

/// Completes when all have, or fails with the first that fails.
Task<> All(std::vector<AnyTask> tasks);
/// Answers the index of the first to complete, or fails as that one did.
Task<size_t> Any(std::vector<AnyTask> tasks);
/// True when the task completed within that much unscaled time. It runs on either way.
Task<bool> Within(AnyTask task, float seconds, CancellationToken token = {});

template <class T>
Task<> All(const std::vector<Task<T>>& tasks) {
    return All(std::vector<AnyTask>(tasks.begin(), tasks.end()));
}

} // namespace Corvel::Wait
