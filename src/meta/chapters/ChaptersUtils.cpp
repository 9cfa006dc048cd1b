/*
 * Works out the cost of each road level and the outline of the stadium. The costs come from the
 * config through ComputeThresholds, which is a pure function of its arguments, while the outline
 * is built once from the constants below and then shared.
 */
#include "meta/chapters/ChaptersUtils.h"

#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersV1Config.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Corvel {

namespace {

// The stadium: two half circles joined by straight sides.
constexpr double StadiumRadius = 60.0;
// With the radius of 60 the track spans x from 18 to 138, and the two centres lie 58.5 apart,
// which is the length of the straight sides.
constexpr double StadiumCenterX = 78.0;
constexpr double LowerCenterY = 48.75;
constexpr double UpperCenterY = 107.25;
constexpr int ArcSteps = 188;

double RoundToHundredths(double value) {
    return Math::Round(value * 100.0) / 100.0;
}

Vector2 PointOnArc(double centerY, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(RoundToHundredths(StadiumCenterX + StadiumRadius * std::cos(radians))),
            static_cast<float>(RoundToHundredths(centerY + StadiumRadius * std::sin(radians)))};
}

std::vector<Vector2> BuildStadium() {
    std::vector<Vector2> points;
    // One starting point, 189 on the lower arc and 188 on the upper one, 378 in all.
    points.reserve(1 + (ArcSteps + 1) + ArcSteps);
    points.emplace_back(static_cast<float>(StadiumCenterX + StadiumRadius), static_cast<float>(UpperCenterY));
    for (int k = 0; k <= ArcSteps; ++k) {
        // Runs from (138, 48.75) through the bottom to (18, 48.75); the jump from the starting
        // point to here is the right-hand side.
        points.push_back(PointOnArc(LowerCenterY, -180.0 * k / ArcSteps));
    }
    // Stops one step short of 0 degrees, because that point is the starting one and would appear
    // twice.
    for (int k = 0; k < ArcSteps; ++k) {
        points.push_back(PointOnArc(UpperCenterY, 180.0 - 180.0 * k / ArcSteps));
    }
    return points;
}

/// Half to even; a value too large for an `int` becomes the lowest one.
int RoundedTotal(float total) {
    const double rounded = Math::Round(static_cast<double>(total));
    // Not-a-number and infinity also end up here, as converting them to an int would be undefined.
    if (!std::isfinite(rounded) || rounded > std::numeric_limits<int>::max() ||
        rounded < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

} // namespace

const ChaptersV1Config& ChaptersUtils::Config() {
    return FeatureManager::Configuration().Chapters.Config();
}

std::vector<int> ChaptersUtils::CalculateLevelsThresholds() {
    const ChaptersV1Config& config = Config();
    return ComputeThresholds(config.LevelsAmount, config.SeasonCurrencyRequirementTotal,
                             config.SeasonCurrencyRequirementExponent, config.SeasonCurrencyRequirementBase);
}

std::vector<int> ChaptersUtils::ComputeThresholds(int levelCount, float totalCost, float exponent, float baseCost) {
    if (levelCount <= 0) {
        return {};
    }
    std::vector<float> weights(static_cast<std::size_t>(levelCount));
    float weightSum = 0.f;
    for (int i = 0; i < levelCount; ++i) {
        weights[static_cast<std::size_t>(i)] = std::pow(static_cast<float>(i + 1), exponent);
        weightSum += weights[static_cast<std::size_t>(i)];
    }
    // The share above the base is spread by weight; the running total is rounded, so the costs sum to the total.
    const float spread = totalCost - static_cast<float>(levelCount) * baseCost;
    std::vector<int> thresholds(static_cast<std::size_t>(levelCount));
    float runningTotal = 0.f;
    int previous = 0;
    for (int i = 0; i < levelCount; ++i) {
        const float weight = weights[static_cast<std::size_t>(i)];
        runningTotal += weightSum > 0.f ? spread * (weight / weightSum) + baseCost : baseCost;
        const int rounded = RoundedTotal(runningTotal);
        // Each cost is the difference of two rounded totals, so rounding errors do not pile up.
        // Three equal weights, a total of 10 and no base give running totals of 3.33, 6.67 and 10,
        // rounded to 3, 7 and 10, and so costs of 3, 4 and 3.
        thresholds[static_cast<std::size_t>(i)] = rounded - previous;
        previous = rounded;
    }
    return thresholds;
}

const std::vector<Vector2>& ChaptersUtils::ArenaShape() {
    static const std::vector<Vector2> shape = BuildStadium();
    return shape;
}

} // namespace Corvel
