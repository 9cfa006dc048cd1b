#pragma once

#include "engine/math/Random.h"

#include <vector>

namespace Corvel {

/// Ranges to draw from, each as likely as the others.
struct RandomRanges {
    /// Each from x to y.
    std::vector<Vector2> Ranges;

    /// 0 when there is none.
    float Get() const {
        if (Ranges.empty()) {
            return 0.f;
        }
        const Vector2 range = Ranges[Random::Range(0, static_cast<int>(Ranges.size()))];
        return Random::Range(range.x, range.y);
    }
};

} // namespace Corvel
