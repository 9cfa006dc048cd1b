#include "server/http2/CallQueue.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

bool CallQueue::Push(Job job) {
    const auto lane = static_cast<std::size_t>(job.InLane);
    const auto level = static_cast<std::size_t>(job.Level);
    {
        const std::lock_guard lock(_mutex);
        auto& source = _sources[job.Source];
        if (source.InHand >= _mostPerSource) {
            if (source.InHand == 0) {
                _sources.erase(job.Source);
            }
            return false;
        }
        if (++source.InHand == _perSource) {
            _full.fetch_add(1, std::memory_order_relaxed);
        }
        if (source.Waiting[lane][level].empty()) {
            _turns[lane][level].push_back(job.Source);
        }
        source.Waiting[lane][level].push_back(std::move(job));
    }
    _ready[lane].notify_one();
    return true;
}

std::optional<Job> CallQueue::Pop(Lane of) {
    const auto lane = static_cast<std::size_t>(of);
    const auto highest = [&] {
        return std::ranges::find_if(_turns[lane].rbegin(), _turns[lane].rend(),
                                    [](const auto& turns) { return !turns.empty(); });
    };
    std::unique_lock lock(_mutex);
    _ready[lane].wait(lock, [&] { return _closed || highest() != _turns[lane].rend(); });
    if (_closed) {
        return std::nullopt;
    }
    const auto level = static_cast<std::size_t>(std::distance(highest(), _turns[lane].rend()) - 1);
    auto& turns = _turns[lane][level];
    // The source with fewest in hand goes first, the one longest without a turn among those with as few: a player's
    // call goes before those of a source that holds a hundred.
    auto next = turns.begin();
    int fewest = _sources[*next].InHand;
    for (auto turn = std::next(next); turn != turns.end() && fewest > 1; ++turn) {
        if (const int inHand = _sources[*turn].InHand; inHand < fewest) {
            fewest = inHand;
            next = turn;
        }
    }
    auto name = std::move(*next);
    turns.erase(next);
    auto& waiting = _sources[name].Waiting[lane][level];
    Job job = std::move(waiting.front());
    waiting.pop_front();
    if (!waiting.empty()) {
        turns.push_back(std::move(name));
    }
    return job;
}

void CallQueue::Done(const std::string& source) {
    const std::lock_guard lock(_mutex);
    const auto found = _sources.find(source);
    if (found == _sources.end()) {
        return;
    }
    if (found->second.InHand-- == _perSource) {
        _full.fetch_sub(1, std::memory_order_relaxed);
    }
    if (found->second.InHand <= 0 && !found->second.IsWaiting()) {
        _sources.erase(found);
    }
}

bool CallQueue::IsFull(std::string_view source) const {
    // Asked of every connection as its loop looks at it: while no source is full, that takes no lock.
    if (_full.load(std::memory_order_relaxed) == 0) {
        return false;
    }
    const std::lock_guard lock(_mutex);
    const auto found = _sources.find(std::string(source));
    return found != _sources.end() && found->second.InHand >= _perSource;
}

void CallQueue::Close() {
    {
        const std::lock_guard lock(_mutex);
        _closed = true;
    }
    for (auto& ready : _ready) {
        ready.notify_all();
    }
}

} // namespace Corvel::Server::Http2
