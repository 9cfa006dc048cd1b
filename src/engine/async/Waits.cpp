/*
 * Builds the waits on time, frames and conditions out of Until, which hands the scheduler a poll
 * that shares a state with the returned task. The poll completes that state from the main loop,
 * which resumes the waiters. All and Any need no poll: they hang continuations on the given tasks,
 * and the first failure or the deciding success settles a combined state.
 */
#include "engine/async/Waits.h"

#include "engine/runtime/Time.h"

namespace Corvel::Wait {
namespace {

using Detail::TaskState;

Task<> Countdown(float seconds, bool ignoreTimeScale, CancellationToken token) {
    // The lambda is mutable because the countdown lives in it and each tick changes it.
    return Until([countdown = FrameCountdown(seconds, ignoreTimeScale)]() mutable { return countdown.Tick(); },
                 std::move(token));
}

/// What a wait asks every frame. It is read each time whole, so it is kept in one cache line of its own.
struct alignas(64) UntilPoll {
    std::shared_ptr<TaskState> wait;
    CancellationToken token;
    std::function<bool()> predicate;

    bool operator()() {
        // Once its routine was stopped, the predicate may refer to a frame that no longer exists.
        if (token.IsCancelled() || wait->Status() != TaskStatus::Pending) {
            // Does nothing if the wait has already ended; for a cancelled token this is where the
            // waiters learn of it.
            wait->Cancel();
            return true;
        }
        try {
            if (!predicate()) {
                return false;
            }
            wait->Succeed();
        } catch (...) {
            // An exception from the predicate becomes the outcome of the wait and reaches its
            // waiters, not the scheduler.
            wait->Fail(std::current_exception());
        }
        return true;
    }
};

static_assert(sizeof(UntilPoll) == 64);

/// While `combined` is undecided, a task that fails fails it and one that succeeds is reported by its index.
template <class Callback>
void Combine(const std::vector<AnyTask>& tasks, const std::shared_ptr<TaskState>& combined, Callback onSuccess) {
    for (size_t index = 0; index < tasks.size(); ++index) {
        // Runs at once for a task that has completed, so the combined state may be settled before
        // the loop ends.
        tasks[index].OnOutcome([combined, onSuccess, index](TaskState* outcome) {
            // Later outcomes are not looked at, so a second failure stays unobserved and can still
            // be logged by its own task.
            if (combined->Status() != TaskStatus::Pending) {
                return;
            }
            // A default task has no state and counts as a success.
            if (const auto thrown = outcome ? outcome->ObserveFailure() : nullptr) {
                combined->Fail(thrown);
            } else {
                onSuccess(index);
            }
        });
    }
}

} // namespace

Task<> Seconds(float seconds, CancellationToken token) {
    return Countdown(seconds, /*ignoreTimeScale=*/false, std::move(token));
}
Task<> UnscaledSeconds(float seconds, CancellationToken token) {
    return Countdown(seconds, /*ignoreTimeScale=*/true, std::move(token));
}

Task<> Frames(int count, CancellationToken token, Phase phase) {
    // Two frames asked for in frame 10 are due in frame 12. A count of 0 is due at once, so the
    // first poll ends the wait.
    return Until([due = Time::FrameCount() + count] { return Time::FrameCount() >= due; }, std::move(token), phase);
}

Task<> NextFrame(CancellationToken token, Phase phase) {
    return Frames(1, std::move(token), phase);
}
Task<> Yield(Phase phase, CancellationToken token) {
    return Frames(0, std::move(token), phase);
}

Task<> Until(std::function<bool()> predicate, CancellationToken token, Phase phase) {
    const auto state = TaskState::Make();
    // The predicate is not asked even once, and nothing is queued.
    if (token.IsCancelled()) {
        state->Cancel();
        return Task<>(state);
    }
    // Lets Stop cancel this state although it has no coroutine frame; the poll then finds it
    // completed and leaves the scheduler.
    state->MarkAsWait();
    Scheduler::Poll(phase, UntilPoll{state, std::move(token), std::move(predicate)});
    return Task<>(state);
}

Task<> While(std::function<bool()> predicate, CancellationToken token, Phase phase) {
    return Until([predicate = std::move(predicate)] { return !predicate(); }, std::move(token), phase);
}

Task<> All(std::vector<AnyTask> tasks) {
    if (tasks.empty()) {
        return {};
    }
    const auto state = TaskState::Make();
    // The counter is shared because each task gets its own copy of the callback. Three tasks take
    // it from 3 to 0, and the last one completes the state.
    Combine(tasks, state, [state, remaining = std::make_shared<size_t>(tasks.size())](size_t) {
        if (--*remaining == 0) {
            state->Succeed();
        }
    });
    return Task<>(state);
}

Task<size_t> Any(std::vector<AnyTask> tasks) {
    if (tasks.empty()) {
        // Thrown straight to the caller and not through a task, as this function is no coroutine.
        throw std::invalid_argument("There is no task to wait for");
    }
    const auto state = TaskState::Make();
    Combine(tasks, state, [state](size_t index) { state->Succeed(std::make_shared<size_t>(index)); });
    return Task<size_t>(state);
}

Task<bool> Within(AnyTask task, float seconds, CancellationToken token) {
    // A source of its own, so that the timer can be cancelled without touching the caller's token,
    // while cancelling that token still ends the timer.
    const auto timer = CancellationSource::Linked({token});
    // The task has index 0 and the timer 1. A task that is already complete is looked at first and
    // so wins even with 0 seconds. If the token ends the timer first, the cancellation is thrown
    // from here.
    const size_t first = co_await Any({task, UnscaledSeconds(seconds, timer.Token())});
    // Otherwise the timer would go on being polled until its time ran out.
    timer.Cancel();
    co_return first == 0;
}

} // namespace Corvel::Wait
