#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

struct ChaptersV1Config;

/// The chapter's fixed data: what each road level costs and the stadium's outline.
class ChaptersUtils {
public:
    static const ChaptersV1Config& Config();

    /// The season currency that each level of the configured road costs, not a running total.
    static std::vector<int> CalculateLevelsThresholds();
    /// Costs that grow with the level's number raised to `exponent`, none below `baseCost` unless the total is too
    /// small for that, and that sum to `totalCost` rounded half to even.
    static std::vector<int> ComputeThresholds(int levelCount, float totalCost, float exponent, float baseCost);

    /// A running track, clockwise, in the units of the arena shapes.
    static const std::vector<Vector2>& ArenaShape();
};

} // namespace Corvel
