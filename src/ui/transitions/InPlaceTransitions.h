#pragma once

#include "ui/transitions/UITransition.h"

namespace Corvel {

/// Fades the whole view.
class UIFadeTransition final : public UITransition {
public:
    using UITransition::UITransition;
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;
};

/// Pops a popup's panel up while the view fades in.
class UIPopupTransition final : public UITransition {
public:
    using UITransition::UITransition;
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;
};

/// Grows a popup's panel out of its upper right corner.
class UITransformTransition final : public UITransition {
public:
    using UITransition::UITransition;
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;
};

/// An event screen with a panel that should pop up.
class IUIEventScreenTransitionTarget {
public:
    virtual Handle<Node> TransitionPanel() const = 0;

protected:
    ~IUIEventScreenTransitionTarget() = default;
};

/// Fades a screen, and pops up its panel if it has one.
class UIEventScreenTransition final : public UITransition {
public:
    using UITransition::UITransition;
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;
};

/// Shows or hides the view while the loading overlay's mask covers the screen.
class UIMaskedTransition final : public UITransition {
public:
    static constexpr float CoverSeconds = 0.6f;

    UIMaskedTransition() : UITransition(CoverSeconds) {}
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;

private:
    static Tween SwitchUnderCover(UIView& view, bool isShown);
};

/// Plays the second of two transitions while its condition holds, and else the first.
class UIConditionalTransition : public UITransition {
public:
    UIConditionalTransition(UITransitionPtr transition1, UITransitionPtr transition2);
    Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const override;
    virtual bool Condition() const { return true; }

private:
    const UITransition& Chosen() const { return Condition() ? *_transition2 : *_transition1; }

    UITransitionPtr _transition1;
    UITransitionPtr _transition2;
};

} // namespace Corvel
