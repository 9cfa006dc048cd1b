/*
 * Keeps a ring of 55 numbers and makes each sample by subtracting one entry from another and
 * storing the result in place. The constructor fills and stirs the ring, and the public draws all
 * go through Sample. Generators stay in step only if they make the same calls with the same kinds
 * of range, as a very wide range uses two samples.
 */
#include "engine/math/SubtractiveRandom.h"

#include <cstdlib>

namespace Corvel {
namespace {

constexpr std::int32_t Modulus = INT32_MAX;
constexpr std::int32_t GoldenSeed = 161'803'398;

/// The difference wraps at 32 bits, which large seeds rely on.
std::int32_t Wrapped(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(std::int64_t{a} - b);
}

std::int32_t Lifted(std::int32_t value) {
    return value < 0 ? value + Modulus : value;
}

} // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    constexpr std::size_t Stride = 21;
    constexpr std::size_t MixOffset = 30;
    constexpr int MixRounds = 4;
    // The absolute value of INT32_MIN does not fit, so it is replaced. A seed and its negative
    // give the same sequence.
    std::int32_t previous = GoldenSeed - (seed == INT32_MIN ? Modulus : std::abs(seed));
    std::int32_t current = 1;
    _state[Lag] = previous;
    for (std::size_t step = 1; step < Lag; ++step) {
        // 21 and 55 share no factor, so the steps fill slots 1 to 54 once each: 21, 42, 8 and so
        // on.
        const std::size_t index = Stride * step % Lag;
        _state[index] = current;
        current = Lifted(Wrapped(previous, current));
        previous = _state[index];
    }
    for (int round = 0; round < MixRounds; ++round) {
        for (std::size_t index = 1; index <= Lag; ++index) {
            // The partner lies 31 slots ahead, wrapping round: slot 1 uses 32 and slot 25 uses 1.
            // Working in place matters, as later slots read entries already changed.
            _state[index] = Lifted(Wrapped(_state[index], _state[1 + (index + MixOffset) % Lag]));
        }
    }
}

double SubtractiveRandom::NextDouble() {
    return Sample() * (1.0 / Modulus);
}

int SubtractiveRandom::Next(int min, int max) {
    const std::int64_t range = std::int64_t{max} - min;
    if (range <= Modulus) {
        return min + Next(static_cast<int>(range));
    }
    // One sample has too few values for such a range, so a second gives it a sign.
    const double magnitude = Sample();
    const double sample = Sample() % 2 == 0 ? -magnitude : magnitude;
    // Shifting the signed sample to start at 0 and dividing by one more than its largest value
    // keeps the share below 1, and so `max` out.
    const double share = (sample + (Modulus - 1)) / (2.0 * Modulus - 1.0);
    return static_cast<int>(min + static_cast<std::int64_t>(share * static_cast<double>(range)));
}

std::int32_t SubtractiveRandom::Sample() {
    _next = _next % Lag + 1;
    _nextAhead = _nextAhead % Lag + 1;
    const std::int32_t difference = Wrapped(_state[_next], _state[_nextAhead]);
    // A result equal to `Modulus` would let NextDouble reach 1, so it is lowered by one.
    _state[_next] = Lifted(difference == Modulus ? difference - 1 : difference);
    return _state[_next];
}

} // namespace Corvel
