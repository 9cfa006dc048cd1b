#pragma once

#include "server/http2/Job.h"

#include <semaphore.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvel::Server::Http2 {

/// The calls that wait for a worker, a queue for each asker in each lane, which the lane's workers take in turn, the
/// asker with fewest calls in hand first: an asker waits behind its own calls only, however many another sends, and a
/// quick call never waits behind a slow one. An asker is the account whose session its connection showed, so that an
/// account's connections weigh as one from however many sources, or else the source. Above that, calls go by their
/// connections' standing, the highest first, so that a crowd of strangers, however many its sources, waits only
/// behind itself; but one turn in `LeastStandingTurn` goes to the least standing that waits, so that no crowd of
/// standing shuts newcomers out. What a source has in hand is bounded over all its askers. Safe on any thread.
class CallQueue {
public:
    /// A source with `perSource` calls in hand, waiting or being answered in either lane, is read no further until
    /// some are answered; one with `mostPerSource` is told that the server is busy.
    CallQueue(int perSource, int mostPerSource);
    ~CallQueue();
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    /// Counts the call under its source, unless the source has the most in hand that it may.
    bool Push(Job job);
    /// The lane's next call in turn, once there is one; none once the queue has closed, when the calls still waiting
    /// are not run: their connections, about to close, tell their clients so.
    std::optional<Job> Pop(Lane lane);
    /// A call that `Pop` gave out has been answered: its `Source` and `Asker`.
    void Done(const std::string& source, const std::string& asker = {});
    /// Whether the source has as many calls in hand as it may have before it waits.
    bool IsFull(std::string_view source) const;
    void Close();

    int PerSource() const { return _perSource; }

    static constexpr unsigned LeastStandingTurn = Standing::LeastStandingTurn;

private:
    static constexpr std::size_t Lanes = 2;
    static constexpr std::size_t Levels = 3;
    /// Of a lane, by standing.
    template <class T>
    using ByLevel = std::array<T, Levels>;

    struct Asker {
        std::array<ByLevel<std::deque<std::unique_ptr<Job>>>, Lanes> Waiting;
        int InHand = 0;

        bool IsWaiting() const {
            return std::ranges::any_of(Waiting, [](const auto& levels) {
                return std::ranges::any_of(levels, [](const auto& waiting) { return !waiting.empty(); });
            });
        }
    };

    const int _perSource;
    const int _mostPerSource;
    mutable std::mutex _mutex;
    /// Counts each lane's calls that wait: a loop that hands a call over never waits for a worker to wake, as a
    /// condition variable's signal may while the machine is busy and the workers it woke before have yet to run.
    std::array<sem_t, Lanes> _ready;
    static std::string AskerOf(const std::string& source, const std::string& asker);

    using Sources = std::unordered_map<std::string, int>;
    using Askers = std::unordered_map<std::string, Asker>;
    /// Calls in hand, by source.
    Sources _sources;
    Askers _askers;
    /// In each lane and standing, the askers with calls waiting there, in their turn.
    std::array<ByLevel<std::deque<std::string>>, Lanes> _turns;
    /// The turns that each lane has given.
    std::array<unsigned, Lanes> _turnsTaken{};
    bool _closed = false;
    /// The sources with `_perSource` calls in hand or more.
    std::atomic<int> _full = 0;
};

} // namespace Corvel::Server::Http2
