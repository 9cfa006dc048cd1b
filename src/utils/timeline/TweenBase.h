#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <string>

namespace Corvel {

/// When a tween of a timeline runs, and how its progress is shaped.
struct TweenTiming {
    float delay = 0.f;
    float duration = 0.f;
    /// Used while `curve` has no keys.
    Ease ease = Ease::Linear;
    AnimationCurve curve{};
    int curveRepeats = 1;
    /// What views find the tween by.
    std::string name{};
};

/// One entry of a `TweenAnimation`. It acts only while the timeline is inside it, or has just crossed one of its ends.
class TweenBase {
public:
    explicit TweenBase(TweenTiming timing) : _timing(std::move(timing)) {}
    virtual ~TweenBase() = default;

    float Delay() const { return _timing.delay; }
    /// Its start: its own delay after the end of the tween that it follows.
    float TotalDelay() const { return _timing.delay + _linkedTweenDelay; }
    float EndTime() const { return TotalDelay() + Duration(); }
    virtual float Duration() const { return _timing.duration; }
    virtual void SetDuration(float duration);

    const std::string& NameOverride() const { return _timing.name; }
    /// Made when it is first asked for.
    const std::string& TweenGuid();

    virtual void SetFactor(float /*factor*/) {}
    /// The timeline has moved by `deltaTime` to `time`.
    virtual void UpdateTween(float time, float deltaTime);

private:
    friend class TweenAnimation;

    float EvaluateCurve(float progress) const;

    TweenTiming _timing;
    std::string _tweenGuid;
    std::string _linkedTweenGuid;
    float _linkedTweenDelay = 0.f;
    bool _isDirty = false;
};

} // namespace Corvel
