#pragma once

#include <array>
#include <cstdint>

namespace Corvel {

/// Knuth's subtractive generator, for picks that must come out the same on every client from a shared seed.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);

    /// In 0..1, 1 excluded.
    double NextDouble();
    /// From 0 to `max`, which is excluded.
    int Next(int max) { return static_cast<int>(NextDouble() * max); }
    int Next(int min, int max);

private:
    static constexpr std::size_t Lag = 55;

    std::int32_t Sample();

    /// Counted from 1.
    std::array<std::int32_t, Lag + 1> _state{};
    std::size_t _next = 0;
    std::size_t _nextAhead = 21;
};

} // namespace Corvel
