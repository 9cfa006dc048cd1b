#pragma once

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace Corvel {

enum class TaskStatus { Pending, Succeeded, Faulted, Cancelled };

template <class T>
class Task;

namespace Detail {

/// The outcome of an operation and those who wait for it. For a coroutine it also knows the frame.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
    /// Logs a failure that nobody looked at.
    ~TaskState();

    static std::shared_ptr<TaskState> Make();

    TaskStatus Status() const { return _status; }
    /// These do nothing, and answer false, once the outcome is known.
    bool Succeed(std::shared_ptr<void> value = nullptr);
    bool Fail(std::exception_ptr thrown);
    bool Cancel();

    /// Throws what the operation threw, or answers its value.
    void* Value();
    std::exception_ptr ObserveFailure();
    void OnCompleted(Action continuation);

    /// A wait on the main loop, which ends with the routine that awaits it.
    void MarkAsWait() { _isWait = true; }
    void Stop();
    /// Destroys every suspended coroutine, resuming nobody.
    static void DropAllCoroutines();

private:
    friend class PromiseBase;
    friend class TaskAwaiterBase;

    void Complete(TaskStatus status);
    void Resume();

    TaskStatus _status = TaskStatus::Pending;
    bool _isObserved = false;
    bool _isWait = false;
    bool _isRunning = false;
    bool _isStopRequested = false;
    std::shared_ptr<void> _value;
    std::exception_ptr _thrown;
    std::vector<Action> _continuations;
    std::coroutine_handle<> _frame;
    std::weak_ptr<TaskState> _awaited;
};

class PromiseBase {
public:
    /// Frees the frame first and only then resumes the waiters, so that they find its locals gone.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> frame) const noexcept {
            frame.promise().Finish();
        }
        void await_resume() const noexcept {}
    };

    explicit PromiseBase(const Object* self);
    PromiseBase(const PromiseBase&) = delete;
    ~PromiseBase();

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { _thrown = std::current_exception(); }

protected:
    const std::shared_ptr<TaskState>& Begin(std::coroutine_handle<> frame);

    std::shared_ptr<void> _value;

private:
    friend class TaskState;
    friend class TaskAwaiterBase;

    void Finish() noexcept;

    std::shared_ptr<TaskState> _state;
    Ref<const Object> _pinned;
    std::exception_ptr _thrown;
    size_t _slot;
};

template <class T>
class Returning : public PromiseBase {
public:
    using PromiseBase::PromiseBase;
    void return_value(T value) { _value = std::make_shared<T>(std::move(value)); }
};

template <>
class Returning<void> : public PromiseBase {
public:
    using PromiseBase::PromiseBase;
    void return_void() const {}
};

template <class T>
class Promise final : public Returning<T> {
public:
    Promise() : Returning<T>(nullptr) {}
    /// A member coroutine gets `*this` first, and pins it.
    template <class Self, class... Args>
        requires std::derived_from<Self, Object>
    explicit Promise(Self& self, Args&...) : Returning<T>(&self) {}

    Task<T> get_return_object() { return Task<T>(this->Begin(std::coroutine_handle<Promise>::from_promise(*this))); }
};

class TaskAwaiterBase {
public:
    explicit TaskAwaiterBase(std::shared_ptr<TaskState> state);
    ~TaskAwaiterBase();

    bool await_ready() const { return !_state || _state->Status() != TaskStatus::Pending; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        Suspend(frame.promise());
    }

protected:
    void* Value() const { return _state ? _state->Value() : nullptr; }

private:
    void Suspend(PromiseBase& waiter);

    std::shared_ptr<TaskState> _state;
};

template <class T>
T Unbox([[maybe_unused]] void* value) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return *static_cast<T*>(value);
    } else if constexpr (!std::is_void_v<T>) {
        return std::move(*static_cast<T*>(value));
    }
}

} // namespace Detail

/// A task, whatever its result.
class AnyTask {
public:
    AnyTask();
    explicit AnyTask(std::shared_ptr<Detail::TaskState> state);
    AnyTask(const AnyTask&);
    AnyTask(AnyTask&&) noexcept;
    AnyTask& operator=(AnyTask other) noexcept;
    ~AnyTask();

    TaskStatus Status() const;
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsPending() const { return Status() == TaskStatus::Pending; }
    /// What it threw, if anything. Asking takes over the duty to report it.
    std::exception_ptr Failure() const;

    /// Lets it run on alone. A failure is logged; a cancellation is not.
    void Forget() const {}
    /// Ends a coroutine where it waits, with the coroutines that only it waits for. Its waiters see a cancellation.
    void Stop() const;
    /// Runs when the outcome is known, or at once.
    void OnCompleted(Action continuation) const;
    /// For combinators: the same, with the outcome, which is null for a default task. It does not keep the task alive.
    void OnOutcome(std::function<void(Detail::TaskState*)> continuation) const;

    /// The same operation, answering true where it was cancelled in place of throwing.
    Task<bool> SuppressCancellation() const;

    bool operator==(const AnyTask&) const = default;

protected:
    std::shared_ptr<Detail::TaskState> EndingWith(const CancellationToken& token) const;

    std::shared_ptr<Detail::TaskState> _state;
};

/// An operation on the main loop. As a coroutine it runs at once up to its first wait, and pins the Object whose member
/// it is. Copies share the operation, and any number of waiters may await it. A default Task<> is already complete.
template <class T = void>
class [[nodiscard]] Task final : public AnyTask {
public:
    using promise_type = Detail::Promise<T>;
    using AnyTask::AnyTask;

    /// The outcome of a completed task.
    T Result() const { return Detail::Unbox<T>(_state ? _state->Value() : nullptr); }

    /// A wait for this task that ends as soon as the token is cancelled. The task itself runs on.
    Task WithCancellation(const CancellationToken& token) const { return Task(EndingWith(token)); }

    auto operator co_await() const& { return Awaiter(_state); }
    auto operator co_await() && { return Awaiter(std::move(_state)); }

private:
    struct Awaiter : Detail::TaskAwaiterBase {
        using TaskAwaiterBase::TaskAwaiterBase;
        T await_resume() const { return Detail::Unbox<T>(Value()); }
    };
};

namespace Detail {

class CompletionBase {
public:
    CompletionBase();

    bool IsCompleted() const { return State()->Status() != TaskStatus::Pending; }
    bool TrySetException(std::exception_ptr thrown) const { return State()->Fail(std::move(thrown)); }
    bool TrySetCancelled() const { return State()->Cancel(); }

    bool operator==(const CompletionBase&) const = default;

protected:
    const std::shared_ptr<TaskState>& State() const;

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
};

} // namespace Detail

/// A task completed by hand; its waiters resume inside the call that completes it. Copies share the task. When the last
/// copy is dropped uncompleted, the task is cancelled at the next update, so that no waiter hangs for ever.
template <class T = void>
class CompletionSource final : public Detail::CompletionBase {
public:
    Task<T> GetTask() const { return Task<T>(State()); }
    bool TrySetResult(T value) const { return State()->Succeed(std::make_shared<T>(std::move(value))); }
};

template <>
class CompletionSource<void> final : public Detail::CompletionBase {
public:
    Task<> GetTask() const { return Task<>(State()); }
    bool TrySetResult() const { return State()->Succeed(); }
};

template <class T>
Task<T> FromResult(T value) {
    co_return value;
}

} // namespace Corvel
