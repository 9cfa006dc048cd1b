/*
 * Computes basic statistics over a borrowed list of floats without changing it. The deviation is
 * the root of the variance, which in turn builds on the average.
 */
#include "gameplay/match/StatsUtils.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace Corvel {

float StatsUtils::CalculateAverage(std::span<const float> values) {
    if (values.empty()) {
        return 0.f;
    }
    return std::accumulate(values.begin(), values.end(), 0.f) / static_cast<float>(values.size());
}

float StatsUtils::CalculateMedian(std::span<const float> values) {
    if (values.empty()) {
        return 0.f;
    }
    // Sorting needs a copy, because the span is read-only and the caller's order must stay.
    std::vector<float> sorted(values.begin(), values.end());
    std::ranges::sort(sorted);
    const size_t middle = sorted.size() / 2;
    // For 4, 1, 3, 2 the sorted middle index is 2, giving (2 + 3) / 2 = 2.5.
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.f;
}

float StatsUtils::CalculateVariance(std::span<const float> values) {
    if (values.empty()) {
        return 0.f;
    }
    const float average = CalculateAverage(values);
    float sum = 0.f;
    for (const float value : values) {
        sum += (value - average) * (value - average);
    }
    return sum / static_cast<float>(values.size());
}

float StatsUtils::CalculateStandardDeviation(std::span<const float> values) {
    return std::sqrt(CalculateVariance(values));
}

} // namespace Corvel
