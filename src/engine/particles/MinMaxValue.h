#pragma once

#include "engine/animation/AnimationCurve.h"

namespace Corvel {

enum class MinMaxMode { Constant, Curve, TwoCurves, TwoConstants };

/// A number of an effect that may differ between particles or over the effect's duration: `2`, `{1, 3}` or a curve.
class MinMaxValue {
public:
    MinMaxValue(float constant = 0.f) : _min(constant), _max(constant) {}
    MinMaxValue(float min, float max) : _mode(MinMaxMode::TwoConstants), _min(min), _max(max) {}
    MinMaxValue(AnimationCurve curve, float multiplier = 1.f);
    static MinMaxValue Between(AnimationCurve lower, AnimationCurve upper, float multiplier = 1.f);

    /// The value at `time` (0..1 of the duration) for a particle whose lot is `chance` (0..1).
    float Evaluate(float time, float chance) const;
    /// The least and the greatest value, going by the constants or the curves' keys.
    float Min() const { return _min; }
    float Max() const { return _max; }
    MinMaxMode Mode() const { return _mode; }
    MinMaxValue Scaled(float factor) const;

    bool operator==(const MinMaxValue&) const = default;

private:
    MinMaxMode _mode = MinMaxMode::Constant;
    float _min = 0.f;
    float _max = 0.f;
    AnimationCurve _lower;
    AnimationCurve _upper;
};

} // namespace Corvel
