#pragma once

#include <span>

namespace Corvel {

/// Statistics of a list of values. Each is 0 for an empty list.
class StatsUtils {
public:
    static float CalculateAverage(std::span<const float> values);
    static float CalculateMedian(std::span<const float> values);
    /// Of the whole population.
    static float CalculateVariance(std::span<const float> values);
    static float CalculateStandardDeviation(std::span<const float> values);
};

} // namespace Corvel
