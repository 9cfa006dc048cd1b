#pragma once

#include "engine/tween/Ease.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

/// Slides screens sideways, in the order of their tabs.
class UISlideTransition final : public UITransition {
public:
    UISlideTransition(float duration, Ease easeType) : UITransition(duration), EaseType(easeType) {}
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;

    /// 1 towards a later tab, -1 towards an earlier one.
    static float CalculateDirection(int prevIndex, int nextIndex);

    const Ease EaseType;
};

/// Brings a view in from the side, and takes it out again after a while.
class UISidePopUpTransition final : public UITransition {
public:
    UISidePopUpTransition(float duration, Ease easeType) : UITransition(duration), EaseType(easeType) {}
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;

    const Ease EaseType;
    /// At 0 the view stays.
    float ShowDuration = 2.5f;
    float StartDelay = 0.5f;

private:
    Tween AppendLeaving(const Tween& sequence, UIView& view, const UISidePopUpTransitionParams& params) const;
};

/// The same from above, in game time.
class UITopPopUpTransition final : public UITransition {
public:
    UITopPopUpTransition(float duration, Ease easeType) : UITransition(duration), EaseType(easeType) {}
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;

    const Ease EaseType;
    float StartDelay = 0.5f;

private:
    Tween MoveTo(UIView& view, const Node& anchor) const;
    Tween AppendLeaving(const Tween& sequence, UIView& view, const UITopPopUpTransitionParams& params) const;
};

} // namespace Corvel
