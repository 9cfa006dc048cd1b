#pragma once

#include "engine/runtime/Time.h"

#include <optional>

namespace Corvel {

/// Times the gaps between matches, in real seconds.
class GameTimeMetricsTracker {
public:
    /// A gap begins.
    void Start() {
        _lastStartTime = Time::SinceStartup();
        _firstStartTime = _firstStartTime.value_or(_lastStartTime);
    }

    void Stop() { _duration = static_cast<float>(Time::SinceStartup() - _lastStartTime); }

    /// The last whole gap; before there is one, the time so far.
    float TimeBetweenGames() const { return _duration.value_or(AccumulatedTimeSinceStarted()); }

    float AccumulatedTimeSinceStarted() const {
        return _firstStartTime ? static_cast<float>(Time::SinceStartup() - *_firstStartTime) : 0.f;
    }

private:
    double _lastStartTime = 0;
    std::optional<double> _firstStartTime;
    std::optional<float> _duration;
};

} // namespace Corvel
