#pragma once

#include "engine/async/Task.h"

namespace Corvel {

/// The way back from worker threads, which may touch no Object, task or token.
namespace MainThread {

bool IsCurrent();
/// Runs the callback at the start of the next frame. Any thread may call it.
void Post(Action callback);

// For the main loop. Answers whether there was anything to run.
bool RunPosted();
void Reset();

} // namespace MainThread

/// Marks I/O as in flight while it exists, so that a virtual clock can stand still for it. Post the result first, then
/// drop this. Any thread may hold one.
class PendingIo {
public:
    PendingIo();
    PendingIo(const PendingIo&) = delete;
    PendingIo& operator=(const PendingIo&) = delete;
    ~PendingIo();

    /// Blocks until none is left, and answers false if the time ran out first.
    static bool WaitForAll(double realSeconds);
};

namespace Background {

/// Runs blocking I/O on the worker thread, one job after another in their order, and completes on the main loop.
Task<> Run(Action work);

template <class Work, class Result = std::invoke_result_t<Work>>
    requires(!std::is_void_v<Result>)
Task<Result> Run(Work work) {
    const auto result = std::make_shared<std::optional<Result>>();
    co_await Run(Action([result, work = std::move(work)]() mutable { *result = work(); }));
    co_return std::move(**result);
}

/// Blocks until the worker has done every job.
void Drain();

} // namespace Background

} // namespace Corvel
