#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace Corvel {

/// Jobs handed from any thread to worker threads, taken in their order, until the queue is closed.
template <class Job>
class JobQueue {
public:
    /// False when the queue is closed: the job is not taken.
    bool Push(Job job) { return Add(std::move(job), /*first=*/false); }
    /// The same, before every job that waits.
    bool PushFirst(Job job) { return Add(std::move(job), /*first=*/true); }

    /// The next job, once there is one; none once the queue is closed, even with jobs still waiting.
    std::optional<Job> Pop() {
        std::unique_lock lock(_mutex);
        _ready.wait(lock, [this] { return _closed || !_jobs.empty(); });
        if (_closed) {
            return std::nullopt;
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        return job;
    }

    /// Sends every worker away and refuses later jobs.
    void Close() {
        {
            const std::scoped_lock lock(_mutex);
            _closed = true;
        }
        _ready.notify_all();
    }

    /// The first waiting job that matches, which no worker will take.
    template <class Predicate>
    std::optional<Job> TakeFirst(Predicate matches) {
        const std::scoped_lock lock(_mutex);
        for (auto job = _jobs.begin(); job != _jobs.end(); ++job) {
            if (matches(*job)) {
                std::optional<Job> taken(std::move(*job));
                _jobs.erase(job);
                return taken;
            }
        }
        return std::nullopt;
    }

    /// The jobs that no worker took.
    std::deque<Job> TakeAll() {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_jobs, {});
    }

private:
    bool Add(Job job, bool first) {
        {
            const std::scoped_lock lock(_mutex);
            if (_closed) {
                return false;
            }
            first ? _jobs.push_front(std::move(job)) : _jobs.push_back(std::move(job));
        }
        _ready.notify_one();
        return true;
    }

    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Job> _jobs;
    bool _closed = false;
};

} // namespace Corvel
