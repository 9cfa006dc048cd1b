/*
 * Maps a real share to a shown one along a curve through four knots: zero, a configured middle
 * point, the meeting point and one. TryCreate checks the middle point and computes the tangents
 * once, and Shown01 clamps its input before it evaluates the curve.
 */
#include "gameplay/bots/early/EarlyProgressInterpolationCurve.h"

#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

constexpr float Meeting = 0.985f;

} // namespace

std::optional<EarlyProgressInterpolationCurve> EarlyProgressInterpolationCurve::TryCreate(float midReal, float midShown,
                                                                                          EarlyProgressCurveMode mode) {
    // The negated form also turns away NaN, for which each comparison is false. Keeping midReal
    // strictly between zero and the meeting point gives each segment a width above zero to divide
    // by.
    if (!(midReal > 0.f && midReal < Meeting && midReal <= midShown && midShown <= Meeting)) {
        return std::nullopt;
    }
    EarlyProgressInterpolationCurve curve;
    curve._x = {0.f, midReal, Meeting, 1.f};
    curve._y = {0.f, midShown, Meeting, 1.f};
    // The slopes are computed from _x and _y, so the knots must be filled in first.
    curve._tangents = {curve.EndSlope(0, 1), curve.InteriorSlope(1), curve.InteriorSlope(2), curve.EndSlope(2, 1)};
    curve._linear = mode == EarlyProgressCurveMode::Linear;
    return curve;
}

/// The weighted harmonic mean, which keeps a cubic from overshooting its knots.
float EarlyProgressInterpolationCurve::InteriorSlope(std::size_t knot) const {
    const float before = Secant(knot - 1);
    const float after = Secant(knot);
    // If midShown equals the meeting value, the middle segment is flat. Its secant of zero must
    // not reach the division below.
    if (before * after <= 0.f) {
        return 0.f;
    }
    const float w1 = 2.f * Width(knot) + Width(knot - 1);
    const float w2 = Width(knot) + 2.f * Width(knot - 1);
    return (w1 + w2) / (w1 / before + w2 / after);
}

float EarlyProgressInterpolationCurve::EndSlope(std::size_t outer, std::size_t inner) const {
    const float h0 = Width(outer);
    const float h1 = Width(inner);
    // No secant falls, so only a falling estimate needs limiting.
    return std::max(0.f, ((2.f * h0 + h1) * Secant(outer) - h0 * Secant(inner)) / (h0 + h1));
}

float EarlyProgressInterpolationCurve::Evaluate(float x) const {
    std::size_t i = 0;
    // Needs x to be at most 1, or the index would run past the last knot. Shown01 sees to that by
    // clamping.
    while (x > _x[i + 1]) {
        ++i;
    }
    const float t = (x - _x[i]) / Width(i);
    if (_linear) {
        return Math::Lerp(_y[i], _y[i + 1], t);
    }
    // Adds the tangents to a step that is flat at both ends. The term is zero at t = 0 and t = 1,
    // so the knots stay exact. On a straight segment from 0 to 1 of width 1 with both tangents 1,
    // t = 0.25 gives 0.15625 + 0.09375 = 0.25.
    const float bend = t * (1.f - t) * ((1.f - t) * _tangents[i] - t * _tangents[i + 1]);
    return Math::SmoothStep(_y[i], _y[i + 1], t) + Width(i) * bend;
}

float EarlyProgressInterpolationCurve::Shown01(float real01) const {
    const float real = Math::Clamp01(real01);
    return Math::Clamp01(std::max(Evaluate(real), real));
}

} // namespace Corvel
