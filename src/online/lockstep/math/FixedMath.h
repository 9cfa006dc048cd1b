#pragma once

#include "online/lockstep/math/Fixed.h"

/// Rounding, roots and trigonometry on fixed-point numbers, in integers throughout. Angles are radians.
namespace Corvel::Lockstep::FixedMath {

inline constexpr Fixed Pi = Fixed::FromRaw(205887);
inline constexpr Fixed HalfPi = Fixed::FromRaw(102944);
inline constexpr Fixed TwoPi = Fixed::FromRaw(411775);
inline constexpr Fixed DegToRad = Fixed::FromRaw(1144);
inline constexpr Fixed RadToDeg = 57.29578_fx;
/// About a thousandth: what the rules take for "practically nothing".
inline constexpr Fixed Tiny = Fixed::FromRaw(66);

constexpr Fixed Abs(Fixed value) {
    return value < 0 ? -value : value;
}
constexpr Fixed Min(Fixed a, Fixed b) {
    return b < a ? b : a;
}
constexpr Fixed Max(Fixed a, Fixed b) {
    return a < b ? b : a;
}
constexpr Fixed Clamp(Fixed value, Fixed low, Fixed high) {
    return value < low ? low : Min(value, high);
}
constexpr Fixed Clamp01(Fixed value) {
    return Clamp(value, 0, 1);
}
constexpr Fixed Square(Fixed value) {
    return value * value;
}
constexpr Fixed Lerp(Fixed from, Fixed to, Fixed t) {
    return from + (to - from) * Clamp01(t);
}
constexpr int FloorToInt(Fixed value) {
    return static_cast<int>(value.Raw >> Fixed::FractionBits);
}
constexpr int CeilToInt(Fixed value) {
    return FloorToInt(value + Fixed::FromRaw(Fixed::RawOne - 1));
}
constexpr int RoundToInt(Fixed value) {
    return FloorToInt(value + 0.5_fx);
}

/// The value wrapped into [0, length). The length must be positive.
constexpr Fixed Repeat(Fixed value, Fixed length) {
    const std::int64_t remainder = value.Raw % length.Raw;
    return Fixed::FromRaw(remainder < 0 ? remainder + length.Raw : remainder);
}

/// The angle wrapped into [-pi, pi).
constexpr Fixed WrapAngle(Fixed angle) {
    return Repeat(angle + Pi, TwoPi) - Pi;
}

/// Interpolates along the shorter arc; the result is not wrapped.
constexpr Fixed LerpAngle(Fixed from, Fixed to, Fixed t) {
    return from + WrapAngle(to - from) * Clamp01(t);
}

/// The largest integer whose square does not exceed the value.
std::uint64_t IntegerSqrt(std::uint64_t value);
/// Zero for a negative value.
Fixed Sqrt(Fixed value);
Fixed Sin(Fixed angle);
Fixed Cos(Fixed angle);
Fixed Tan(Fixed angle);
/// In [-pi, pi]; zero for the origin.
Fixed Atan2(Fixed y, Fixed x);

} // namespace Corvel::Lockstep::FixedMath
