#pragma once

#include <algorithm>
#include <array>
#include <limits>

namespace Corvel {

/// Climbs a major scale with kills in quick succession.
class KillComboPitch {
public:
    static constexpr float ResetSeconds = 5.f;
    static constexpr std::array Semitones{0, 2, 4, 5, 7, 9, 11, 12};

    /// The semitones for a kill at `now`, in seconds.
    int Next(float now) {
        const size_t step = now - _lastKillTime > ResetSeconds ? 0 : _step;
        _lastKillTime = now;
        _step = std::min(step + 1, Semitones.size() - 1);
        return Semitones[step];
    }

    void Reset() { *this = {}; }

private:
    size_t _step = 0;
    float _lastKillTime = -std::numeric_limits<float>::infinity();
};

} // namespace Corvel
