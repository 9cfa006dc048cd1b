#include "server/http2/CallQueue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Corvel::Server::Http2 {

CallQueue::CallQueue(int perSource, int mostPerSource) : _perSource(perSource), _mostPerSource(mostPerSource) {
    for (std::size_t lane = 0; lane < _ready.size(); ++lane) {
        if (sem_init(&_ready[lane], 0, 0) != 0) {
            const int error = errno;
            while (lane > 0) {
                sem_destroy(&_ready[--lane]);
            }
            throw std::runtime_error(
                fmt::format("The backend cannot make its workers' queue: {}", std::strerror(error)));
        }
    }
}

CallQueue::~CallQueue() {
    for (auto& ready : _ready) {
        sem_destroy(&ready);
    }
}

std::string CallQueue::AskerOf(const std::string& source, const std::string& asker) {
    // An account's name never reads as a source's.
    return asker.empty() ? source : "account " + asker;
}

bool CallQueue::Push(Job job) {
    const auto lane = static_cast<std::size_t>(job.InLane);
    const auto level = static_cast<std::size_t>(job.Level);
    // What the queue may keep is made before its lock, and what it lets go is freed after it: the loops and the workers
    // share the lock, and one that waited for memory while it held the lock would hold them all up. Each thread keeps
    // a source's and an asker's place ready for the next call that needs one.
    thread_local Sources::node_type spareSource;
    thread_local Askers::node_type spareAsker;
    if (spareSource.empty()) {
        Sources made;
        made.try_emplace(std::string());
        spareSource = made.extract(made.begin());
    }
    if (spareAsker.empty()) {
        Askers made;
        made.try_emplace(std::string());
        spareAsker = made.extract(made.begin());
    }
    auto waiting = std::make_unique<Job>(std::move(job));
    auto name = AskerOf(waiting->Source, waiting->Asker);
    spareSource.key() = waiting->Source;
    spareAsker.key() = name;
    {
        const std::lock_guard lock(_mutex);
        auto source = _sources.find(waiting->Source);
        if (source == _sources.end()) {
            source = _sources.insert(std::move(spareSource)).position;
        }
        int& inHand = source->second;
        if (inHand >= _mostPerSource) {
            if (inHand == 0) {
                spareSource = _sources.extract(source);
            }
            return false;
        }
        if (++inHand == _perSource) {
            _full.fetch_add(1, std::memory_order_relaxed);
        }
        auto found = _askers.find(name);
        if (found == _askers.end()) {
            found = _askers.insert(std::move(spareAsker)).position;
        }
        auto& asker = found->second;
        ++asker.InHand;
        if (asker.Waiting[lane][level].empty()) {
            _turns[lane][level].push_back(std::move(name));
        }
        asker.Waiting[lane][level].push_back(std::move(waiting));
    }
    sem_post(&_ready[lane]);
    return true;
}

std::optional<Job> CallQueue::Pop(Lane of) {
    const auto lane = static_cast<std::size_t>(of);
    const auto highest = [&] {
        return std::ranges::find_if(_turns[lane].rbegin(), _turns[lane].rend(),
                                    [](const auto& turns) { return !turns.empty(); });
    };
    // Each call that waits in the lane is counted once, so a worker that takes a count finds one waiting.
    while (sem_wait(&_ready[lane]) != 0 && errno == EINTR) {
    }
    std::unique_ptr<Job> job;
    {
        const std::lock_guard lock(_mutex);
        if (_closed) {
            // The next worker that waits hears it too.
            sem_post(&_ready[lane]);
            return std::nullopt;
        }
        auto level = static_cast<std::size_t>(std::distance(highest(), _turns[lane].rend()) - 1);
        // A crowd of standing never shuts the others out: a share of the turns goes to the least standing that waits.
        if (++_turnsTaken[lane] % LeastStandingTurn == 0) {
            level = static_cast<std::size_t>(
                std::distance(_turns[lane].begin(),
                              std::ranges::find_if(_turns[lane], [](const auto& turns) { return !turns.empty(); })));
        }
        auto& turns = _turns[lane][level];
        // The asker with fewest in hand goes first, the one longest without a turn among those with as few: a player's
        // call goes before those of an asker that holds a hundred.
        auto next = turns.begin();
        int fewest = _askers[*next].InHand;
        for (auto turn = std::next(next); turn != turns.end() && fewest > 1; ++turn) {
            if (const int inHand = _askers[*turn].InHand; inHand < fewest) {
                fewest = inHand;
                next = turn;
            }
        }
        auto name = std::move(*next);
        turns.erase(next);
        auto& waiting = _askers[name].Waiting[lane][level];
        job = std::move(waiting.front());
        waiting.pop_front();
        if (!waiting.empty()) {
            turns.push_back(std::move(name));
        }
    }
    return std::move(*job);
}

void CallQueue::Done(const std::string& source, const std::string& asker) {
    const auto name = AskerOf(source, asker);
    // Freed once the lock is let go.
    Sources::node_type goneSource;
    Askers::node_type goneAsker;
    const std::lock_guard lock(_mutex);
    if (const auto found = _sources.find(source); found != _sources.end()) {
        if (found->second-- == _perSource) {
            _full.fetch_sub(1, std::memory_order_relaxed);
        }
        if (found->second <= 0) {
            goneSource = _sources.extract(found);
        }
    }
    if (const auto found = _askers.find(name); found != _askers.end()) {
        if (--found->second.InHand <= 0 && !found->second.IsWaiting()) {
            goneAsker = _askers.extract(found);
        }
    }
}

bool CallQueue::IsFull(std::string_view source) const {
    // Asked of every connection as its loop looks at it: while no source is full, that takes no lock.
    if (_full.load(std::memory_order_relaxed) == 0) {
        return false;
    }
    const std::lock_guard lock(_mutex);
    const auto found = _sources.find(std::string(source));
    return found != _sources.end() && found->second >= _perSource;
}

void CallQueue::Close() {
    {
        const std::lock_guard lock(_mutex);
        _closed = true;
    }
    for (auto& ready : _ready) {
        sem_post(&ready);
    }
}

} // namespace Corvel::Server::Http2
