/*
 * Turns a timeline's time and signed step into a factor for SetFactor. Inside the tween that
 * happens on each update, outside it only when the step has touched an end, so a tween at rest
 * leaves its property to others.
 */
#include "utils/timeline/TweenBase.h"

#include "engine/data/codec/Guid.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

void TweenBase::SetDuration(float duration) {
    _timing.duration = duration;
    _isDirty = true;
}

const std::string& TweenBase::TweenGuid() {
    if (_tweenGuid.empty()) {
        _tweenGuid = Guid::New().ToString();
    }
    return _tweenGuid;
}

void TweenBase::UpdateTween(float time, float deltaTime) {
    const float previous = time - deltaTime;
    const float start = TotalDelay();
    const float end = EndTime();
    if (time <= start && previous >= start) {
        SetFactor(EvaluateCurve(0.f));
    }
    if (time >= end && previous <= end) {
        SetFactor(EvaluateCurve(1.f));
    } else if (start < time && time < end) {
        // Never divides by zero: without a duration, no time lies strictly between the ends.
        SetFactor(EvaluateCurve((time - start) / Duration()));
    }
}

float TweenBase::EvaluateCurve(float progress) const {
    // With two repeats, a progress of 0.75 gives 1.5, which is t = 0.5 of the second pass.
    const float repeats = progress * static_cast<float>(std::max(_timing.curveRepeats, 1));
    // The very end of a repetition is the curve's end, not its start.
    const float t = repeats - std::max(std::ceil(repeats) - 1.f, 0.f);
    return _timing.curve.IsEmpty() ? EvaluateEase(_timing.ease, t) : _timing.curve.Evaluate(t);
}

} // namespace Corvel
