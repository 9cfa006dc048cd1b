#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

/// Smoothing of closed outlines. Both replace the content of `target`, and leave it empty for fewer than three points.
namespace Corvel::SplineUtils {

/// A centripetal Catmull-Rom spline, sampled between the source's points and never on them.
void SampleClosedCatmullRom(std::span<const Vector2> source, std::vector<Vector2>& target, int samplesPerSpan);
void InsertClosedMidpoints(std::span<const Vector2> source, std::vector<Vector2>& target, int everyNthEdge);

} // namespace Corvel::SplineUtils
