#pragma once

#include "engine/async/Task.h"

namespace Corvel {

/// Lets a limited number of tasks into a section at once, in the order in which they asked.
class AsyncSemaphore {
public:
    /// Gives its place back when the last copy is dropped.
    using Permit = std::shared_ptr<void>;

    explicit AsyncSemaphore(int count = 1);

    /// `const auto permit = co_await semaphore.Acquire(token);`
    Task<Permit> Acquire(CancellationToken token = {});
    /// Empty when there is no free place.
    Permit TryAcquire();
    int CurrentCount() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace Corvel
