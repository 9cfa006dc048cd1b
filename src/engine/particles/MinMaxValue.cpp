/*
 * Holds a number as constants or as curves with the multiplier already worked into them, next to
 * the range they span. The mode alone decides which of these an evaluation reads.
 */
#include "engine/particles/MinMaxValue.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

// Passes the curve as both bounds, so that the range is gathered in one place, then changes only
// the mode.
MinMaxValue::MinMaxValue(AnimationCurve curve, float multiplier) : MinMaxValue(Between(curve, curve, multiplier)) {
    _mode = MinMaxMode::Curve;
}

MinMaxValue MinMaxValue::Between(AnimationCurve lower, AnimationCurve upper, float multiplier) {
    // Seeds both ends of the range from the curve, as a start at 0 would stretch the range of keys
    // 2 to 5 down to 0.
    MinMaxValue value(lower.Evaluate(0.f) * multiplier);
    value._mode = MinMaxMode::TwoCurves;
    value._lower = lower.Scaled(multiplier);
    value._upper = upper.Scaled(multiplier);
    for (const AnimationCurve* curve : {&value._lower, &value._upper}) {
        for (const Keyframe& key : curve->Keys()) {
            value._min = std::min(value._min, key.value);
            value._max = std::max(value._max, key.value);
        }
    }
    return value;
}

float MinMaxValue::Evaluate(float time, float chance) const {
    switch (_mode) {
    case MinMaxMode::Constant:
        return _max;
    case MinMaxMode::Curve:
        return _upper.Evaluate(time);
    case MinMaxMode::TwoCurves:
        return std::lerp(_lower.Evaluate(time), _upper.Evaluate(time), chance);
    case MinMaxMode::TwoConstants:
        return std::lerp(_min, _max, chance);
    }
    return _max;
}

MinMaxValue MinMaxValue::Scaled(float factor) const {
    MinMaxValue scaled = *this;
    scaled._min *= factor;
    scaled._max *= factor;
    scaled._lower = _lower.Scaled(factor);
    scaled._upper = _upper.Scaled(factor);
    return scaled;
}

} // namespace Corvel
