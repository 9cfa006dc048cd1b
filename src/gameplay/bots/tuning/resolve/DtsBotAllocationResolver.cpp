/*
 * Works out how many bots a level gets and how the starting percent is split among them. The split
 * begins with the largest count that could work and takes bots away until the smallest share is
 * big enough.
 */
#include "gameplay/bots/tuning/resolve/DtsBotAllocationResolver.h"

#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvel::DtsBotAllocationResolver {
namespace {

constexpr float MinSharePercent = 3.f;
constexpr float MinRatio = 0.01f;

std::vector<float> GeometricSplit(float total, int count, float ratio) {
    std::vector<float> shares(count);
    for (int i = 0; i < count; ++i) {
        shares[i] = std::pow(ratio, static_cast<float>(i));
    }
    // The first weight is 1 whatever the ratio, so with a count of at least 1 the sum is never 0.
    const float sum = std::accumulate(shares.begin(), shares.end(), 0.f);
    for (float& share : shares) {
        share = share / sum * total;
    }
    return shares;
}

} // namespace

int ResolveBotCount(float surface, float density) {
    return std::clamp(Math::RoundToInt(surface * density), 1, MaxBotCount);
}

std::vector<float> Distribute(float totalPercent, int botCount, float controlRatio) {
    if (botCount < 1) {
        return {};
    }
    // A ratio and its inverse give the same shares, in the opposite order.
    const float given = std::max(controlRatio, MinRatio);
    const float ratio = std::min(given, 1.f / given);

    // No more than total / 3 bots can hold 3 % each, so the search starts there. For 20 %, 10 bots
    // and a ratio of 0.5 it goes from 6 down to 2, as a third share would be 2.86 %; the result is
    // 13.33, 6.67 and eight zeros. A single bot keeps the whole total, even below 3 %.
    int sized = std::clamp(Math::FloorToInt(totalPercent / MinSharePercent), 1, botCount);
    std::vector<float> shares = GeometricSplit(totalPercent, sized, ratio);
    while (sized > 1 && shares.back() < MinSharePercent) {
        shares = GeometricSplit(totalPercent, --sized, ratio);
    }
    shares.resize(botCount);
    return shares;
}

} // namespace Corvel::DtsBotAllocationResolver
