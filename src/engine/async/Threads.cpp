/*
 * Moves blocking work to one worker thread and its results back to the main thread. Run queues a
 * job, the worker executes it and posts its completion, and the task completes when the main loop
 * calls RunPosted. Each queued job also counts as pending I/O until its result has been posted.
 */
#include "engine/async/Threads.h"

#include "engine/runtime/Log.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Corvel {

namespace MainThread {
namespace {

// Set during static initialization, so the thread that does that counts as the main one.
const std::thread::id mainThread = std::this_thread::get_id();
std::mutex mutex;
std::vector<Action> posted;

std::vector<Action> TakePosted() {
    const std::scoped_lock lock(mutex);
    // Swapped out under the lock and run without it, so a callback can post another, which waits
    // for the next call.
    return std::exchange(posted, {});
}

} // namespace

bool IsCurrent() {
    return std::this_thread::get_id() == mainThread;
}

void Post(Action callback) {
    const std::scoped_lock lock(mutex);
    posted.push_back(std::move(callback));
}

bool RunPosted() {
    const std::vector<Action> callbacks = TakePosted();
    for (const Action& callback : callbacks) {
        Log::Guard(callback);
    }
    return !callbacks.empty();
}

void Reset() {
    TakePosted();
}

} // namespace MainThread

namespace {

std::mutex ioMutex;
std::condition_variable ioEnded;
int ioCount = 0;

} // namespace

PendingIo::PendingIo() {
    const std::scoped_lock lock(ioMutex);
    ++ioCount;
}

PendingIo::~PendingIo() {
    // The worker takes this lock while it holds its own, so nothing may take the two in the
    // opposite order.
    const std::scoped_lock lock(ioMutex);
    --ioCount;
    ioEnded.notify_all();
}

bool PendingIo::WaitForAll(double realSeconds) {
    std::unique_lock lock(ioMutex);
    return ioEnded.wait_for(lock, std::chrono::duration<double>(realSeconds), [] { return ioCount == 0; });
}

namespace Background {
namespace {

struct Job {
    Action work;
    CompletionSource<> done;
    std::exception_ptr thrown;
};

class Worker {
public:
    void Add(std::shared_ptr<Job> job) {
        const std::scoped_lock lock(_mutex);
        // Built in place, since the I/O mark cannot be copied or moved.
        _jobs.emplace_back().job = std::move(job);
        _changed.notify_all();
    }

    void Drain() {
        std::unique_lock lock(_mutex);
        // A job stays in the queue while it runs, so an empty queue means that none is running
        // either.
        _changed.wait(lock, [this] { return _jobs.empty(); });
    }

private:
    struct Queued {
        std::shared_ptr<Job> job;
        PendingIo io;
    };

    void Loop(const std::stop_token& stop) {
        std::unique_lock lock(_mutex);
        // After a stop request this still answers true while jobs remain, so the thread ends only
        // with an empty queue.
        while (_changed.wait(lock, stop, [this] { return !_jobs.empty(); })) {
            auto job = std::move(_jobs.front().job);
            lock.unlock();
            Execute(std::move(job));
            lock.lock();
            // Popped after the result was posted: whoever sees the I/O count fall to zero can
            // already find the callback waiting.
            _jobs.pop_front();
            _changed.notify_all();
        }
    }

    /// The job is handed back whole, so that all that it captured dies on the main thread.
    static void Execute(std::shared_ptr<Job> job) {
        try {
            job->work();
        } catch (...) {
            job->thrown = std::current_exception();
        }
        MainThread::Post([job = std::move(job)] {
            if (job->thrown) {
                job->done.TrySetException(job->thrown);
            } else {
                job->done.TrySetResult();
            }
        });
    }

    std::mutex _mutex;
    std::condition_variable_any _changed;
    std::deque<Queued> _jobs;
    // Declared last, so that the thread starts once the other members exist, and is stopped and
    // joined before they are destroyed.
    std::jthread _thread{[this](const std::stop_token& stop) { Loop(stop); }};
};

std::optional<Worker> worker;

} // namespace

Task<> Run(Action work) {
    if (!worker) {
        worker.emplace();
    }
    auto job = std::make_shared<Job>(std::move(work));
    Task<> task = job->done.GetTask();
    worker->Add(std::move(job));
    return task;
}

void Drain() {
    if (worker) {
        // The results are only posted by then; their tasks stay pending until the main loop runs
        // them.
        worker->Drain();
    }
    // A thread that lived on to the process's exit would outlast the libraries that keep state for it.
    worker.reset();
}

} // namespace Background

} // namespace Corvel
