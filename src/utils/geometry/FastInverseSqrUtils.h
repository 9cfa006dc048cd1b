#pragma once

#include "engine/math/Vector.h"

#include <bit>
#include <cstdint>

/// Normalising to within a thousandth. Shapes that were tuned with these depend on their exact results.
namespace Corvel::FastInverseSqrUtils {

constexpr float DefaultEpsilon = 1e-8f;

/// For `x` above zero.
inline float FastInvSqrt(float x) {
    constexpr std::uint32_t Magic = 0x5F376908;
    constexpr float Refinement = 1.5008789f;
    const auto guess = std::bit_cast<float>(Magic - (std::bit_cast<std::uint32_t>(x) >> 1));
    return guess * (Refinement - 0.5f * x * guess * guess);
}

/// A vector whose squared length is at most `epsilon` comes back as it is.
template <class Vector>
Vector FastNormalized(Vector value, float epsilon = DefaultEpsilon) {
    const float lengthSq = SqrMagnitude(value);
    return lengthSq <= epsilon ? value : value * FastInvSqrt(lengthSq);
}

/// Zero for a vector whose squared length is at most `epsilon`.
inline float FastLength(Vector2 value, float epsilon = DefaultEpsilon) {
    const float lengthSq = SqrMagnitude(value);
    return lengthSq <= epsilon ? 0.f : lengthSq * FastInvSqrt(lengthSq);
}

/// The sum of two directions, turned a quarter clockwise and normalised; zero when they cancel.
inline Vector2 FastCompute2DNormal(Vector2 toPrevious, Vector2 toNext, float epsilon = DefaultEpsilon) {
    const Vector2 sum = toPrevious + toNext;
    const float lengthSq = SqrMagnitude(sum);
    return lengthSq <= epsilon ? Vector2(0.f) : Vector2(sum.y, -sum.x) * FastInvSqrt(lengthSq);
}

} // namespace Corvel::FastInverseSqrUtils
