/*
 * Counts free places and queues those who wait for one. The count and the queue live in a shared
 * state that every permit holds, so a permit may outlive the semaphore. A returned place goes to
 * the queue in a later update, not at once.
 */
#include "engine/async/AsyncSemaphore.h"

#include "engine/async/Scheduler.h"

#include <deque>

namespace Corvel {

struct AsyncSemaphore::State : std::enable_shared_from_this<State> {
    struct Waiter {
        CompletionSource<Permit> source;
        CancellationToken token;
    };

    int free = 0;
    std::deque<Waiter> waiters;

    // The pointer serves only to make the permit test as true; the deleter does the work, giving
    // back the place and deleting nothing.
    Permit Take() {
        --free;
        return {this, [self = shared_from_this()](void*) { self->GiveBack(); }};
    }

    void GiveBack() {
        ++free;
        if (waiters.empty()) {
            return;
        }
        // A permit is dropped from a destructor, which is no place to run the next holder.
        Scheduler::Poll(Phase::Update, [self = shared_from_this()] {
            self->Admit();
            return true;
        });
    }

    void Admit() {
        while (free > 0 && !waiters.empty()) {
            const Waiter next = std::move(waiters.front());
            waiters.pop_front();
            // A waiter that was cancelled leaves the queue here without using up a place.
            if (!next.token.IsCancelled()) {
                next.source.TrySetResult(Take());
            }
        }
    }
};

AsyncSemaphore::AsyncSemaphore(int count) : _state(std::make_shared<State>()) {
    _state->free = count;
}

Task<AsyncSemaphore::Permit> AsyncSemaphore::Acquire(CancellationToken token) {
    token.ThrowIfCancelled();
    if (Permit permit = TryAcquire()) {
        co_return permit;
    }
    // The queue keeps the token so that Admit can skip this waiter after a cancellation.
    const auto turn = _state->waiters.emplace_back(CompletionSource<Permit>(), token).source.GetTask();
    co_return co_await turn.WithCancellation(token);
}

AsyncSemaphore::Permit AsyncSemaphore::TryAcquire() {
    // A place may be free while waiters are still to be admitted, and a newcomer must not overtake
    // them.
    return _state->free > 0 && _state->waiters.empty() ? _state->Take() : nullptr;
}

int AsyncSemaphore::CurrentCount() const {
    return _state->free;
}

} // namespace Corvel
