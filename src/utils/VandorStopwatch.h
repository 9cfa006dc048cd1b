#pragma once

#include "engine/runtime/Time.h"

#include <string>

namespace Corvel {

/// Times a loading step in real seconds.
class VandorStopwatch {
public:
    static VandorStopwatch StartNew(std::string name = {}) {
        VandorStopwatch stopwatch;
        stopwatch._name = std::move(name);
        stopwatch._startTime = Time::SinceStartup();
        stopwatch._isRunning = true;
        return stopwatch;
    }

    const std::string& Name() const { return _name; }

    /// Once stopped, it keeps answering the same duration.
    float StopAndGetSeconds() {
        if (_isRunning) {
            _lastDuration = static_cast<float>(Time::SinceStartup() - _startTime);
            _isRunning = false;
        }
        return _lastDuration;
    }

private:
    double _startTime = 0.;
    float _lastDuration = 0.f;
    std::string _name;
    bool _isRunning = false;
};

} // namespace Corvel
