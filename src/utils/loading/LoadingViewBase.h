#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;

/// One look of the loading overlay. It covers the screen by a value that runs from 0 to 1, in real time, so that a
/// transition can turn round at any point. Its node is inactive while it is hidden.
class LoadingViewBase : public Component {
public:
    /// How one direction runs unless it is given a duration.
    struct Transition {
        float Seconds;
        Ease Easing;
    };

    // Each stops a transition that is running, whose callback is then dropped.
    virtual void Show(Action onShowComplete, float duration);
    virtual void Hide(Action onHideComplete, float duration);

protected:
    LoadingViewBase(Transition in, Transition out) : _in(in), _out(out) {}

    CanvasGroup& GetCanvasGroup() const;
    /// By default, the view's opacity.
    virtual void ApplyCoverage(float coverage);
    virtual void OnHide();

private:
    void RunTo(float coverage, Transition transition, float duration, Action onComplete);

    Transition _in;
    Transition _out;
    Tween _tween;
    float _coverage = 0.f;
};

} // namespace Corvel
