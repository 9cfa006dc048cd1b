#pragma once

#include "server/http2/Job.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvel::Server::Http2 {

/// The calls that wait for a worker, a queue for each source, which the workers take in turn, the source with fewest
/// calls in hand first: a source waits behind its own calls only, however many another sends. Safe on any thread.
class CallQueue {
public:
    /// A source with `perSource` calls in hand, waiting or being answered, is read no further until some are
    /// answered; one with `mostPerSource` is told that the server is busy.
    CallQueue(int perSource, int mostPerSource) : _perSource(perSource), _mostPerSource(mostPerSource) {}

    /// Counts the call under its source, unless the source has the most in hand that it may.
    bool Push(Job job);
    /// The next call in turn, once there is one; none once the queue has closed, when the calls still waiting are not
    /// run: their connections, about to close, tell their clients so.
    std::optional<Job> Pop();
    /// A call that `Pop` gave out has been answered.
    void Done(const std::string& source);
    /// Whether the source has as many calls in hand as it may have before it waits.
    bool IsFull(std::string_view source) const;
    void Close();

    int PerSource() const { return _perSource; }

private:
    struct Source {
        std::deque<Job> Waiting;
        int InHand = 0;
    };

    const int _perSource;
    const int _mostPerSource;
    mutable std::mutex _mutex;
    std::condition_variable _ready;
    std::unordered_map<std::string, Source> _sources;
    /// The sources with calls waiting, in their turn.
    std::deque<std::string> _turns;
    bool _closed = false;
    /// The sources with `_perSource` calls in hand or more.
    std::atomic<int> _full = 0;
};

} // namespace Corvel::Server::Http2
