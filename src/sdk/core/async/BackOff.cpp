#include "sdk/core/async/BackOff.h"

#include "engine/async/Waits.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Corvel::Sdk {
namespace {

constexpr int MinBaseDelayMs = 2;

} // namespace

BackOff::BackOff(int maxRetries, int baseDelayMs, int maxDelayMs)
    : _maxRetries(maxRetries),
      _baseDelayMs(std::max(baseDelayMs, MinBaseDelayMs)),
      _maxDelayMs(std::max(maxDelayMs, _baseDelayMs)) {
    if (maxRetries < 0) {
        throw std::out_of_range("maxRetries must be >= 0.");
    }
}

std::optional<BackOffDelay> BackOff::TryDelay(CancellationToken token) {
    if (IsExhausted()) {
        return std::nullopt;
    }
    const int shortest = _baseDelayMs / 2;
    const double longest = std::min<double>(std::ldexp(_baseDelayMs, _retryCount++), _maxDelayMs);
    // Not the game's own chance: the network's failures must not change a seeded match.
    const int delay = shortest + static_cast<int>(Random::Cosmetic().NextDouble() * (longest - shortest + 1));
    return BackOffDelay{Wait::UnscaledSeconds(static_cast<float>(delay) / 1000.f, std::move(token)), delay};
}

} // namespace Corvel::Sdk
