#pragma once

#include <vector>

namespace Corvel::DtsBotAllocationResolver {

/// The ground has no stencil values for more.
constexpr int MaxBotCount = 30;

/// At least one.
int ResolveBotCount(float surface, float density);

/// Each bot's percent of the arena, the largest first. Each share is the one before times the ratio. Only as many bots
/// get one as can have at least 3 %; the others' is 0.
std::vector<float> Distribute(float totalPercent, int botCount, float controlRatio);

} // namespace Corvel::DtsBotAllocationResolver
