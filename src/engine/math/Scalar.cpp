/*
 * Rounds, compares, wraps and eases single numbers. The conversions to `int` all end in
 * TruncateToInt and the angle functions rest on Repeat, so a change to either reaches its callers.
 */
#include "engine/math/Scalar.h"

#include "engine/math/Vector.h"

namespace Corvel::Math {

float Round(float value) {
    return std::nearbyint(value);
}

double Round(double value) {
    return std::nearbyint(value);
}

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // NaN would pass through Clamp, as both comparisons fail, and casting it is undefined, so it
    // is caught first.
    return std::isnan(value) ? 0 : static_cast<int>(Clamp<double>(value, Limits::min(), Limits::max()));
}

int RoundToInt(double value) {
    return TruncateToInt(Round(value));
}

int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}

int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}

bool Approximately(float a, float b) {
    constexpr float Relative = 1e-6f;
    constexpr float Absolute = 8.f * std::numeric_limits<float>::denorm_min();
    // The absolute floor lets two zeros match, as the comparison is strict.
    return std::abs(b - a) < std::max(Relative * std::max(std::abs(a), std::abs(b)), Absolute);
}

float Repeat(float value, float length) {
    // Flooring wraps negatives upward: -30 over 360 gives 330. Rounding can still give `length`
    // itself, as for a tiny negative value.
    return Clamp(value - std::floor(value / length) * length, 0.f, length);
}

float PingPong(float value, float length) {
    // With length 3, a value of 4 gives 3 - |4 - 3| = 2.
    return length - std::abs(Repeat(value, 2.f * length) - length);
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vector3 along{velocity, 0.f, 0.f};
    const Vector3 next =
        Corvel::SmoothDamp({current, 0.f, 0.f}, {target, 0.f, 0.f}, along, smoothTime, deltaTime, maxSpeed);
    velocity = along.x;
    return next.x;
}

float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360.f);
    // From 10 to 350 the turn of 340 becomes -20, while an exact half turn stays 180.
    return turn > 180.f ? turn - 360.f : turn;
}

float LerpAngle(float from, float to, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return from + DeltaAngle(from, to) * Clamp01(t);
}

} // namespace Corvel::Math
