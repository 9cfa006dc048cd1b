#pragma once

#include <initializer_list>
#include <span>
#include <vector>

namespace Corvel {

/// A point of a curve and the slopes at which the curve arrives and leaves. An infinite slope makes a step.
struct Keyframe {
    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0.f, float outTangent = 0.f)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    bool operator==(const Keyframe&) const = default;

    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

/// A value over time, as cubic pieces between keyframes. `{{0, 0}, {0.3f, 1}, {1, 0}}` comes to rest at each key.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// Straight lines from key to key.
    static AnimationCurve Lines(std::vector<Keyframe> keys);
    /// Flows through the keys without stopping, and never swings past one.
    static AnimationCurve Smooth(std::vector<Keyframe> keys);
    /// Holds each key's value until the next key.
    static AnimationCurve Steps(std::vector<Keyframe> keys);

    /// The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const { return Evaluate(_keys, time); }
    /// The same for the keys of a curve, for one who keeps them elsewhere.
    static float Evaluate(std::span<const Keyframe> keys, float time);

    std::span<const Keyframe> Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return _keys.empty() ? 0.f : _keys.back().time; }
    void AddKey(const Keyframe& key);
    /// The same shape with every value and slope multiplied.
    AnimationCurve Scaled(float factor) const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

} // namespace Corvel
