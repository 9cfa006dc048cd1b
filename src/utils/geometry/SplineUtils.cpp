/*
 * Smooths closed outlines in two ways: by sampling a spline through the points, or by adding
 * midpoints to chosen edges. For each span between two neighbouring points, the sampler takes four
 * consecutive points, spaces their knots by distance and evaluates the curve between the middle
 * two. Indices wrap around, so the last point joins the first. The source must not view the
 * target's storage, because the target is cleared before the source is read.
 */
#include "utils/geometry/SplineUtils.h"

#include <array>

namespace Corvel::SplineUtils {
namespace {

constexpr std::size_t FewestPoints = 3;

using Span = std::array<Vector2, 4>;
using Knots = std::array<float, 4>;

// The double root of the squared distance is the square root of the distance, which makes the
// spline centripetal: points 4 apart lie 2 knots apart. Coincident points still get a small step,
// so that their knots differ.
float KnotStep(Vector2 from, Vector2 to) {
    constexpr float Coincident = 1e-12f;
    constexpr float ShortestStep = 0.0001f;
    const float distanceSq = SqrDistance(from, to);
    return distanceSq < Coincident ? ShortestStep : std::sqrt(std::sqrt(distanceSq));
}

/// The Barry-Goldman pyramid: each level blends neighbours over a wider run of knots.
Vector2 PointAt(const Span& points, const Knots& knots, float t) {
    const auto blend = [&](Vector2 a, Vector2 b, int from, int to) {
        constexpr float SameKnot = 1e-8f;
        const float width = knots[to] - knots[from];
        // Knots too close to divide by give the first point instead.
        return std::abs(width) < SameKnot ? a : a + (b - a) * (t - knots[from]) / width;
    };
    const Vector2 before = blend(points[0], points[1], 0, 1);
    const Vector2 within = blend(points[1], points[2], 1, 2);
    const Vector2 after = blend(points[2], points[3], 2, 3);
    return blend(blend(before, within, 0, 2), blend(within, after, 1, 3), 1, 2);
}

} // namespace

void SampleClosedCatmullRom(std::span<const Vector2> source, std::vector<Vector2>& target, int samplesPerSpan) {
    target.clear();
    const std::size_t count = source.size();
    if (count < FewestPoints || samplesPerSpan < 1) {
        return;
    }
    target.reserve(count * static_cast<std::size_t>(samplesPerSpan));
    const float step = 1.f / static_cast<float>(samplesPerSpan);
    for (std::size_t i = 0; i < count; ++i) {
        // The curve runs from the second point to the third; the outer two only shape it. With
        // three source points, the first and last of the four are the same point.
        const Span points{source[(i + count - 1) % count], source[i], source[(i + 1) % count], source[(i + 2) % count]};
        Knots knots{};
        for (std::size_t knot = 1; knot < knots.size(); ++knot) {
            knots[knot] = knots[knot - 1] + KnotStep(points[knot - 1], points[knot]);
        }
        for (int sample = 0; sample < samplesPerSpan; ++sample) {
            // The half step keeps samples off the ends: two samples per span fall at 0.25 and
            // 0.75.
            const float share = step * (static_cast<float>(sample) + 0.5f);
            target.push_back(PointAt(points, knots, Math::LerpUnclamped(knots[1], knots[2], share)));
        }
    }
}

void InsertClosedMidpoints(std::span<const Vector2> source, std::vector<Vector2>& target, int everyNthEdge) {
    target.clear();
    const std::size_t count = source.size();
    if (count < FewestPoints || everyNthEdge < 1) {
        return;
    }
    const auto stride = static_cast<std::size_t>(everyNthEdge);
    target.reserve(count + count / stride);
    for (std::size_t i = 0; i < count; ++i) {
        target.push_back(source[i]);
        // Edge i runs from point i to the next one. With 4 points and a stride of 2, the edges 1-2
        // and 3-0 are split, giving 6 points; a stride above the count splits none.
        if ((i + 1) % stride == 0) {
            target.push_back((source[i] + source[(i + 1) % count]) * 0.5f);
        }
    }
}

} // namespace Corvel::SplineUtils
