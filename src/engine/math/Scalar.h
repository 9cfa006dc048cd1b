#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Corvel::Math {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Tau = 2.f * Pi;
inline constexpr float Deg2Rad = Pi / 180.f;
inline constexpr float Rad2Deg = 180.f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float MaxFloat = std::numeric_limits<float>::max();

/// Unlike std::clamp, it is defined when `min` exceeds `max`: the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}

/// 1 for zero.
constexpr float Sign(float value) {
    return value >= 0.f ? 1.f : -1.f;
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}

constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the bounds, clamped to 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.f : Clamp01((value - from) / (to - from));
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.f - 2.f * t));
}

/// Halves go to the even neighbour.
float Round(float value);
double Round(double value);

/// These saturate at the ends of `int`, and answer 0 for NaN.
int TruncateToInt(double value);
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

bool Approximately(float a, float b);
float Repeat(float value, float length);
float PingPong(float value, float length);
float MoveTowards(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

/// The shortest turn from one angle to another, in degrees within -180..180.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);

} // namespace Corvel::Math
