/*
 * Runs the callback after the current delay, or at once for a delay of zero, and moves one step
 * along the list with each start until it stays on the last.
 */
#include "sdk/mediation/ExpBackoff.h"

#include "engine/async/Waits.h"

#include <algorithm>

namespace Corvel::Sdk {

ExpBackoff::ExpBackoff(Action callback, std::vector<float> delays)
    : _callback(std::move(callback)), _delays(std::move(delays)) {
    if (_delays.empty()) {
        _delays = {0.f, 1.f, 2.f, 4.f, 8.f, 15.f, 30.f, 60.f};
    }
}

void ExpBackoff::Start() {
    if (_wait.IsPending()) {
        return;
    }
    const float delay = _delays[_currentDelayIndex];
    _currentDelayIndex = std::min(_currentDelayIndex + 1, _delays.size() - 1);
    if (delay > 0.f) {
        _wait = RunAfter(delay);
    } else {
        _callback();
    }
}

void ExpBackoff::Reset() {
    _currentDelayIndex = 0;
    Stop();
}

void ExpBackoff::Restart() {
    Reset();
    Start();
}

Task<> ExpBackoff::RunAfter(float seconds) {
    co_await Wait::UnscaledSeconds(seconds);
    // Cleared before the callback, which may lead to another Start; that would be ignored while
    // this wait still counted as pending.
    _wait = {};
    _callback();
}

} // namespace Corvel::Sdk
