/*
 * Builds keyframe curves and reads their value at a time. The factories differ in the slopes they
 * give the keys: flat, straight, smoothed or infinite. Evaluate then finds the two keys around the
 * time and blends them with Hermite. That search needs the keys in time order, which the
 * constructor and AddKey see to.
 */
#include "engine/animation/AnimationCurve.h"

#include "engine/animation/SortByTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Corvel {
namespace {

// Two keys at the same time would divide by 0; they count as flat.
float Slope(const Keyframe& from, const Keyframe& to) {
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0.f;
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // A step holds the earlier value. It has to leave before the sums below, where infinity times
    // 0 gives NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1.f - t;
    // With flat slopes, a quarter of the way from 0 to 1 gives 0.0625 * 2.5 = 0.156.
    const float blend = t * t * (3.f - 2.f * t);
    const float bulge = span * t * rest * (from.outTangent * rest - to.inTangent * t);
    return from.value + (to.value - from.value) * blend + bulge;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    SortByTime(_keys);
}

AnimationCurve AnimationCurve::Constant(float value) {
    return {{0.f, value}, {1.f, value}};
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    return Lines({{startTime, startValue}, {endTime, endValue}});
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{startTime, startValue}, {endTime, endValue}};
}

AnimationCurve AnimationCurve::Lines(std::vector<Keyframe> keys) {
    AnimationCurve curve(std::move(keys));
    for (std::size_t i = 1; i < curve._keys.size(); ++i) {
        const float slope = Slope(curve._keys[i - 1], curve._keys[i]);
        curve._keys[i - 1].outTangent = slope;
        curve._keys[i].inTangent = slope;
    }
    return curve;
}

AnimationCurve AnimationCurve::Smooth(std::vector<Keyframe> keys) {
    AnimationCurve curve = Lines(std::move(keys));
    for (std::size_t i = 1; i + 1 < curve._keys.size(); ++i) {
        Keyframe& key = curve._keys[i];
        // The harmonic mean of the two slopes keeps each piece monotonic; a peak or a valley is flat.
        const float product = key.inTangent * key.outTangent;
        // Slopes of 1 and 3 give 2 * 3 / 4 = 1.5, nearer the gentler one. The end keys keep their
        // line's slope.
        key.inTangent = product > 0.f ? 2.f * product / (key.inTangent + key.outTangent) : 0.f;
        key.outTangent = key.inTangent;
    }
    return curve;
}

AnimationCurve AnimationCurve::Steps(std::vector<Keyframe> keys) {
    for (Keyframe& key : keys) {
        key.outTangent = std::numeric_limits<float>::infinity();
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(std::span<const Keyframe> keys, float time) {
    if (keys.empty()) {
        return 0.f;
    }
    // Finds the first key strictly later than the time, so the span given to Hermite is above 0.
    // Where keys share a time, the last of them wins.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) {
        return keys.front().value;
    }
    return next == keys.end() ? keys.back().value : Hermite(*(next - 1), *next, time);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Goes behind keys of the same time; the neighbours' slopes stay as they were.
    _keys.insert(std::ranges::upper_bound(_keys, key.time, {}, &Keyframe::time), key);
}

AnimationCurve AnimationCurve::Scaled(float factor) const {
    // An infinite slope is kept, since a factor of 0 would make it NaN and the step would be lost.
    const auto scaleSlope = [factor](float slope) { return std::isinf(slope) ? slope : slope * factor; };
    AnimationCurve scaled = *this;
    for (Keyframe& key : scaled._keys) {
        key = {key.time, key.value * factor, scaleSlope(key.inTangent), scaleSlope(key.outTangent)};
    }
    return scaled;
}

} // namespace Corvel
