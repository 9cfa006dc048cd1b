#pragma once

#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel::Sdk {

/// Runs an action after a delay that grows with each attempt, in unscaled time.
class ExpBackoff {
public:
    /// Without delays it waits 0, 1, 2, 4, 8, 15, 30 and from then on 60 seconds.
    explicit ExpBackoff(Action callback, std::vector<float> delays = {});
    ExpBackoff(const ExpBackoff&) = delete;
    ~ExpBackoff() { Stop(); }

    /// Does nothing during a wait.
    void Start();
    void Stop() const { _wait.Stop(); }
    void Reset();
    void Restart();

private:
    Task<> RunAfter(float seconds);

    Action _callback;
    std::vector<float> _delays;
    std::size_t _currentDelayIndex = 0;
    Task<> _wait;
};

} // namespace Corvel::Sdk
