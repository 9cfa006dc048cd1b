#pragma once

#include "online/lockstep/math/Fixed.h"

#include <bit>
#include <numeric>
#include <vector>

namespace Corvel::Lockstep {

/// A permuted congruential generator, small enough to live in a frame and be rolled back with it.
struct RandomStream {
    std::uint64_t State = 0;
    std::uint64_t Increment = 1;

    static constexpr RandomStream Seeded(std::int32_t seed) {
        const std::uint64_t bits = static_cast<std::uint32_t>(seed);
        RandomStream stream{bits, bits << 1 | 1};
        stream.Next();
        stream.Next();
        return stream;
    }

    constexpr std::uint32_t Next() {
        constexpr std::uint64_t Multiplier = 6364136223846793005u;
        const std::uint64_t previous = State;
        State = previous * Multiplier + Increment;
        return std::rotr(static_cast<std::uint32_t>((previous >> 18 ^ previous) >> 27),
                         static_cast<int>(previous >> 59));
    }

    /// In [0, count).
    constexpr std::size_t NextIndex(std::size_t count) { return std::uint64_t{Next()} * count >> 32; }
    /// In [0, 1).
    constexpr Fixed NextFraction() { return Fixed::FromRaw(Next() >> Fixed::FractionBits); }
    constexpr Fixed NextBetween(Fixed low, Fixed high) { return low + (high - low) * NextFraction(); }

    /// The numbers from 0 to count - 1, in a uniformly random order.
    std::vector<int> ShuffledIndices(int count) {
        std::vector<int> indices(static_cast<std::size_t>(count));
        std::iota(indices.begin(), indices.end(), 0);
        for (std::size_t remaining = indices.size(); remaining > 1; --remaining) {
            std::swap(indices[remaining - 1], indices[NextIndex(remaining)]);
        }
        return indices;
    }
};

} // namespace Corvel::Lockstep
