/*
 * Keeps, for each phase of a frame, the callbacks that are polled until they answer true. Poll
 * adds to one list and Run first moves that list into another, so a callback may queue more while
 * the polling goes on; those are first asked the next time that phase runs.
 */
#include "engine/async/Scheduler.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

#include <array>
#include <utility>
#include <vector>

namespace Corvel {

FrameCountdown::FrameCountdown(float seconds, bool ignoreTimeScale)
    : _remaining(seconds), _firstFrame(Time::FrameCount() + 1), _ignoreTimeScale(ignoreTimeScale) {}

bool FrameCountdown::Tick() {
    // Sixty frames of a sixtieth make a second, whatever float rounding says.
    constexpr double Slack = 1e-6;
    // A countdown made in frame 10 takes nothing off before frame 11.
    if (Time::FrameCount() < _firstFrame) {
        return false;
    }
    _remaining -= _ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
    return _remaining <= Slack;
}

namespace Scheduler {
namespace {

struct Queue {
    std::vector<std::function<bool()>> waiting;
    std::vector<std::function<bool()>> added;
};

std::array<Queue, static_cast<size_t>(Phase::EndOfFrame) + 1> queues;

} // namespace

void Poll(Phase phase, std::function<bool()> poll) {
    queues[static_cast<size_t>(phase)].added.push_back(std::move(poll));
}

void Run(Phase phase) {
    auto& [waiting, added] = queues[static_cast<size_t>(phase)];
    waiting.insert(waiting.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    added.clear();
    for (auto& poll : waiting) {
        // Stays true when the poll throws, so that such a poll is dropped and not asked again.
        bool isOver = true;
        Log::Guard([&] { isOver = poll(); });
        if (isOver) {
            poll = nullptr;
        }
    }
    std::erase(waiting, nullptr);
}

void Reset() {
    // Dropping a wait can queue another.
    const auto isIdle = [](const Queue& queue) { return queue.waiting.empty() && queue.added.empty(); };
    while (!std::ranges::all_of(queues, isIdle)) {
        // The queues are already empty when the old callbacks are destroyed, so what a destructor
        // queues lands in the new ones and is dropped by the next round.
        const auto dropped = std::exchange(queues, {});
    }
}

} // namespace Scheduler

} // namespace Corvel
