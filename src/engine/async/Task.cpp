/*
 * Drives coroutines and hand-completed operations through one shared state, which holds the
 * outcome and the continuations of those who wait. A coroutine's promise makes the state, and
 * awaiting another task leaves a continuation there that resumes the frame. When the body ends,
 * the frame is destroyed before the outcome is set. There are no locks, so all of it belongs on
 * one thread.
 */
#include "engine/async/Task.h"

#include "engine/async/Scheduler.h"
#include "engine/runtime/Log.h"

namespace Corvel {
namespace Detail {
namespace {

// Each promise knows its own index here, so that it can leave without a search.
std::vector<PromiseBase*> livePromises;

} // namespace

TaskState::~TaskState() {
    if (_status == TaskStatus::Faulted && !_isObserved) {
        Log::Exception(_thrown);
    }
}

std::shared_ptr<TaskState> TaskState::Make() {
    return std::make_shared<TaskState>();
}

bool TaskState::Succeed(std::shared_ptr<void> value) {
    if (_status != TaskStatus::Pending) {
        return false;
    }
    _value = std::move(value);
    Complete(TaskStatus::Succeeded);
    return true;
}

bool TaskState::Fail(std::exception_ptr thrown) {
    if (_status != TaskStatus::Pending) {
        return false;
    }
    _thrown = std::move(thrown);
    // A cancellation gets its own status, which keeps it out of the log when the state dies.
    Complete(IsCancellation(_thrown) ? TaskStatus::Cancelled : TaskStatus::Faulted);
    return true;
}

bool TaskState::Cancel() {
    return Fail(std::make_exception_ptr(OperationCancelled()));
}

void* TaskState::Value() {
    if (_status == TaskStatus::Pending) {
        throw std::logic_error("The task has not completed");
    }
    if (const auto thrown = ObserveFailure()) {
        std::rethrow_exception(thrown);
    }
    return _value.get();
}

std::exception_ptr TaskState::ObserveFailure() {
    // Asking while there is no exception yet marks nothing, so a failure that comes later is still
    // logged.
    _isObserved = _isObserved || _thrown;
    return _thrown;
}

void TaskState::OnCompleted(Action continuation) {
    if (_status == TaskStatus::Pending) {
        _continuations.push_back(std::move(continuation));
    } else {
        continuation();
    }
}

void TaskState::Stop() {
    if (_isWait) {
        Cancel();
    }
    if (!_frame) {
        return;
    }
    if (_isRunning) {
        // A frame cannot be destroyed while its code runs. Suspend carries the request out at the
        // next wait; if the body ends first, the request has no effect.
        _isStopRequested = true;
        return;
    }
    // Destroying the frame drops the promise's reference to this state, which might be the last.
    const auto self = shared_from_this();
    // Taken before the frame goes, since the frame's awaiter may be what keeps the awaited state
    // alive.
    const auto awaited = _awaited.lock();
    _frame.destroy();
    // Held only here and by its own frame or poll, and waited for by nobody else: it was a step of this routine.
    if (awaited && awaited.use_count() == 2 && awaited->_continuations.size() == 1) {
        awaited->Stop();
    }
    // The promise's destructor has cleared the frame by now, so waiters that resume here find the
    // routine gone.
    Cancel();
}

void TaskState::DropAllCoroutines() {
    while (!livePromises.empty()) {
        const auto state = livePromises.back()->_state;
        // The promise's destructor takes it off the list, which is what brings the loop to its
        // end.
        state->_frame.destroy();
        state->_continuations.clear();
    }
}

void TaskState::Complete(TaskStatus status) {
    // A continuation may drop the last outside reference to this state.
    const auto self = shared_from_this();
    // Set before the continuations run, so that one added by them runs at once and is not left in
    // a list nobody reads again.
    _status = status;
    for (const Action& continuation : std::exchange(_continuations, {})) {
        Log::Guard(continuation);
    }
}

void TaskState::Resume() {
    // The frame is null if the routine was stopped while it waited; the continuation it left
    // behind then does nothing.
    if (_frame) {
        _isRunning = true;
        _frame.resume();
    }
}

PromiseBase::PromiseBase(const Object* self) : _state(TaskState::Make()), _pinned(self), _slot(livePromises.size()) {
    livePromises.push_back(this);
}

PromiseBase::~PromiseBase() {
    _state->_frame = nullptr;
    // The last promise moves into the freed slot: of slots 0, 1 and 2, removing 0 puts the third
    // at 0 and leaves two. For the last one itself this changes nothing before the pop.
    livePromises[_slot] = livePromises.back();
    livePromises[_slot]->_slot = _slot;
    livePromises.pop_back();
}

const std::shared_ptr<TaskState>& PromiseBase::Begin(std::coroutine_handle<> frame) {
    _state->_frame = frame;
    _state->_isRunning = true;
    return _state;
}

void PromiseBase::Finish() noexcept {
    // Destroying the frame destroys this promise too, so all that is needed afterwards is moved to
    // locals first.
    const auto state = _state;
    auto value = std::move(_value);
    auto thrown = std::move(_thrown);
    state->_frame.destroy();
    if (thrown) {
        state->Fail(std::move(thrown));
    } else {
        state->Succeed(std::move(value));
    }
}

TaskAwaiterBase::TaskAwaiterBase(std::shared_ptr<TaskState> state) : _state(std::move(state)) {}
TaskAwaiterBase::~TaskAwaiterBase() = default;

void TaskAwaiterBase::Suspend(PromiseBase& promise) {
    const auto waiter = promise._state;
    waiter->_isRunning = false;
    waiter->_awaited = _state;
    // Held weakly, so that a pending task does not keep alive the state of a routine that waits
    // for it.
    _state->OnCompleted([weak = std::weak_ptr(waiter)] {
        if (const auto resumed = weak.lock()) {
            resumed->Resume();
        }
    });
    // This has to come last: stopping destroys the frame, and this awaiter with it.
    if (waiter->_isStopRequested) {
        waiter->Stop();
    }
}

struct CompletionBase::Shared {
    std::shared_ptr<TaskState> state = TaskState::Make();

    ~Shared() {
        // With a count of 1 nobody else holds the task, so there is no one to tell. Otherwise the
        // cancellation is left to the scheduler, so that no waiter resumes inside a destructor.
        if (state->Status() == TaskStatus::Pending && state.use_count() > 1) {
            Scheduler::Poll(Phase::Update, [abandoned = state] {
                abandoned->Cancel();
                return true;
            });
        }
    }
};

CompletionBase::CompletionBase() : _shared(std::make_shared<Shared>()) {}
const std::shared_ptr<TaskState>& CompletionBase::State() const {
    return _shared->state;
}

} // namespace Detail

AnyTask::AnyTask() = default;
AnyTask::AnyTask(std::shared_ptr<Detail::TaskState> state) : _state(std::move(state)) {}
AnyTask::AnyTask(const AnyTask&) = default;
AnyTask::AnyTask(AnyTask&&) noexcept = default;
AnyTask::~AnyTask() = default;

AnyTask& AnyTask::operator=(AnyTask other) noexcept {
    _state.swap(other._state);
    return *this;
}

TaskStatus AnyTask::Status() const {
    return _state ? _state->Status() : TaskStatus::Succeeded;
}
std::exception_ptr AnyTask::Failure() const {
    return _state ? _state->ObserveFailure() : nullptr;
}

void AnyTask::Stop() const {
    if (_state) {
        _state->Stop();
    }
}

void AnyTask::OnCompleted(Action continuation) const {
    if (_state) {
        _state->OnCompleted(std::move(continuation));
    } else {
        continuation();
    }
}

void AnyTask::OnOutcome(std::function<void(Detail::TaskState*)> continuation) const {
    // The continuation is stored in that same state, so a shared pointer here would be a cycle
    // that lasts while the task is pending.
    OnCompleted([continuation = std::move(continuation), state = _state.get()] { continuation(state); });
}

Task<bool> AnyTask::SuppressCancellation() const {
    try {
        // The state is copied before the first suspension and this object is not used after it, so
        // it may be a temporary.
        co_await Task<>(_state);
    } catch (const OperationCancelled&) {
        co_return true;
    }
    co_return false;
}

std::shared_ptr<Detail::TaskState> AnyTask::EndingWith(const CancellationToken& token) const {
    if (!token.CanBeCancelled() || IsCompleted()) {
        return _state;
    }
    const auto outer = Detail::TaskState::Make();
    // Shared because the registration can only be moved. The continuation below holds it, which
    // keeps it alive until the inner task completes.
    const auto registration = std::make_shared<CancellationRegistration>(token.Register([outer] { outer->Cancel(); }));
    _state->OnCompleted([outer, token, registration, inner = _state.get()] {
        // The token came first. A failure of the inner task is left unobserved here, so that it
        // can still be logged.
        if (outer->Status() != TaskStatus::Pending) {
            return;
        }
        if (const auto thrown = inner->ObserveFailure()) {
            outer->Fail(thrown);
        } else {
            // Points at the inner value but owns the inner state, so the result is neither copied
            // nor needs its type known.
            outer->Succeed({inner->shared_from_this(), inner->Value()});
        }
    });
    return outer;
}

} // namespace Corvel
