#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/notifications/Activable.h"

#include <optional>

namespace Corvel {

/// A widget of the match's screen that may slide in from the side when it is activated.
class IntroSlidingActivable : public Activable {
public:
    struct IntroSlide {
        float Distance = 0.f;
        bool FromRight = false;
        float Delay = 0.f;
        float Duration = 0.4f;
        AnimationCurve Curve{};
        /// Empty for the widget's own.
        Handle<RectTransform> Rect{};
    };

    void SetIntroSlide(IntroSlide slide) { _slide = std::move(slide); }

    void Activate() override;
    void Deactivate() override;

protected:
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

private:
    RectTransform& SlideRect() const;
    void PlayIntroSlide();

    std::optional<IntroSlide> _slide;
    std::optional<Vector2> _slideRestPosition;
    Tween _tween;
};

} // namespace Corvel
