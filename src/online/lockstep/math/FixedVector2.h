/*
 * Does plane vector arithmetic in Fixed, with small operations inline and constexpr. Magnitude and
 * Normalized are defined in the .cpp, as they shift raw bits to keep their squares within 64 bits
 * and their precision high. The free functions build on the members: Distance and DirectionTo
 * subtract first, then call Magnitude or Normalized.
 */
#pragma once

#include "online/lockstep/math/FixedMath.h"

#include <string>

namespace Corvel::Lockstep {

/// A point or direction of the simulation's plane.
struct FixedVector2 {
    Fixed X;
    Fixed Y;

    static constexpr FixedVector2 Right() { return {1, 0}; }
    static constexpr FixedVector2 Up() { return {0, 1}; }
    /// The unit vector at this angle, counter-clockwise from +X.
    static FixedVector2 FromAngle(Fixed angle) { return {FixedMath::Cos(angle), FixedMath::Sin(angle)}; }

    // The square is itself a Fixed, so it can leave the range for a vector whose Magnitude still
    // fits; Magnitude does not go through it.
    constexpr Fixed SqrMagnitude() const { return X * X + Y * Y; }
    Fixed Magnitude() const;
    /// The zero vector stays zero.
    FixedVector2 Normalized() const;
    Fixed Angle() const { return FixedMath::Atan2(Y, X); }
    FixedVector2 Rotated(Fixed angle) const;
    // Exact, with no sine or cosine: Right (1, 0) becomes (0, 1), which is Up.
    constexpr FixedVector2 TurnedLeft() const { return {-Y, X}; }
    constexpr FixedVector2 TurnedRight() const { return {Y, -X}; }
    constexpr bool IsZero() const { return X == 0 && Y == 0; }

    friend constexpr bool operator==(FixedVector2, FixedVector2) = default;
    friend constexpr FixedVector2 operator+(FixedVector2 a, FixedVector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr FixedVector2 operator-(FixedVector2 a, FixedVector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr FixedVector2 operator-(FixedVector2 a) { return {-a.X, -a.Y}; }
    friend constexpr FixedVector2 operator*(FixedVector2 a, Fixed scale) { return {a.X * scale, a.Y * scale}; }
    friend constexpr FixedVector2 operator/(FixedVector2 a, Fixed divisor) { return {a.X / divisor, a.Y / divisor}; }
    constexpr FixedVector2& operator+=(FixedVector2 other) { return *this = *this + other; }
    constexpr FixedVector2& operator-=(FixedVector2 other) { return *this = *this - other; }
    constexpr FixedVector2& operator*=(Fixed scale) { return *this = *this * scale; }
};

constexpr Fixed Dot(FixedVector2 a, FixedVector2 b) {
    return a.X * b.X + a.Y * b.Y;
}
// Positive when b lies counter-clockwise from a: Right and Up give 1 * 1 - 0 * 0 = 1, and swapped
// they give -1.
constexpr Fixed Cross(FixedVector2 a, FixedVector2 b) {
    return a.X * b.Y - a.Y * b.X;
}
constexpr Fixed DistanceSquared(FixedVector2 a, FixedVector2 b) {
    return (b - a).SqrMagnitude();
}
constexpr FixedVector2 Midpoint(FixedVector2 a, FixedVector2 b) {
    return (a + b) * 0.5_fx;
}
inline Fixed Distance(FixedVector2 a, FixedVector2 b) {
    return (b - a).Magnitude();
}
// Two equal points give the zero vector, not a unit one.
inline FixedVector2 DirectionTo(FixedVector2 from, FixedVector2 to) {
    return (to - from).Normalized();
}
/// The turn from one direction to the other, positive when counter-clockwise.
inline Fixed SignedAngle(FixedVector2 from, FixedVector2 to) {
    return FixedMath::Atan2(Cross(from, to), Dot(from, to));
}

std::string LoggedAs(FixedVector2 value);

} // namespace Corvel::Lockstep
