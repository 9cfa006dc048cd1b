#pragma once

#include "engine/math/Vector.h"

#include <span>

/// One cubic segment from `p0` to `p3`, with the handles `p1` and `p2`. `t` is clamped to 0..1.
namespace Corvel::Bezier {

Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

/// Doubles the number of chords until two lengths in a row agree within `precision`.
float GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float precision);
/// Along that many chords, and at least one.
float GetBezierLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int subDivisions);
/// The length of the line through the points.
float GetApproximatedLength(std::span<const Vector3> points);

} // namespace Corvel::Bezier
