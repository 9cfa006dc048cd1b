/*
 * Builds the tweens that bring a view in or take it out where it stands. Each method returns a
 * sequence for its caller, and most of them fade the view's canvas group while a panel grows or
 * shrinks beside it. Transitions that need a popup or a screen check the view's type first and
 * return an empty tween if it is another kind. The masked transition animates nothing on the view,
 * but switches it while a loading view covers the screen, and the conditional one hands the call
 * on to one of two others.
 */
#include "ui/transitions/InPlaceTransitions.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIScreenView.h"
#include "utils/loading/LoadingView.h"

namespace Corvel {

namespace {

// Logs a warning and gives null for a view of another type, so callers have to check the result
// before they use it.
template <class Kind>
Kind* Require(UIView& view, std::string_view kindName) {
    auto* typed = dynamic_cast<Kind*>(&view);
    if (!typed) {
        Log::Warning(fmt::format("View {} is not a {}", view.Owner().Name(), kindName));
    }
    return typed;
}

UIPopupView* RequirePopup(UIView& view) {
    return Require<UIPopupView>(view, "UIPopup");
}

Tween GrowFromNothing(Node& panel, float seconds) {
    // Set at once, not by the tween, so that the panel can't be seen at full size before the
    // tween's first step.
    panel.SetLocalScale(0.f);
    return Tween::Scale(panel, 1.f, seconds).Ease(Ease::OutBack);
}

Tween ShrinkToNothing(Node& panel, float seconds) {
    return Tween::Scale(panel, 0.f, seconds).Ease(Ease::InSine);
}

// Half the panel's size, as an offset from its resting place: a panel of 800 x 600 gives (400,
// 300). The layout is rebuilt first, because the size of a panel with new content may be out of
// date.
Vector3 CornerOf(RectTransform& panel) {
    Layout::RebuildNow(panel);
    return {panel.Size() * 0.5f, 0.f};
}

} // namespace

Tween UIFadeTransition::InTransitionSequence(UIView& view, const UITransitionParams*) const {
    // No starting alpha is set, so the fade goes on from whatever the group has, such as halfway
    // through a fade out.
    return NewSequence().Append(Tween::Fade(view.GetCanvasGroup(), 1.f, Duration));
}

Tween UIFadeTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) const {
    return NewSequence().Append(Tween::Fade(view.GetCanvasGroup(), 0.f, Duration));
}

Tween UIPopupTransition::InTransitionSequence(UIView& view, const UITransitionParams*) const {
    const UIPopupView* popup = RequirePopup(view);
    if (!popup) {
        return {};
    }
    const Tween sequence = NewSequence().Append(GrowFromNothing(popup->PopupPanel().Owner(), Duration));
    // With a captured background the view is opaque from the first frame, and the panel's growth
    // is the whole animation.
    if (popup->HasBackgroundBlitCapture()) {
        view.GetCanvasGroup().SetAlpha(1.f);
        return sequence;
    }
    return sequence.Join(Tween::Fade(view.GetCanvasGroup(), 1.f, Duration));
}

Tween UIPopupTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) const {
    const UIPopupView* popup = RequirePopup(view);
    if (!popup) {
        return {};
    }
    return NewSequence()
        .Append(ShrinkToNothing(popup->PopupPanel().Owner(), Duration))
        .Join(Tween::Fade(view.GetCanvasGroup(), 0.f, Duration));
}

Tween UITransformTransition::InTransitionSequence(UIView& view, const UITransitionParams*) const {
    const UIPopupView* popup = RequirePopup(view);
    if (!popup) {
        return {};
    }
    Node& panel = popup->PopupPanel().Owner();
    // The panel starts at its own corner with no size, then grows while it moves to the middle, so
    // that it seems to unfold from there.
    panel.SetLocalPosition(CornerOf(popup->PopupPanel()));
    return NewSequence()
        .Append(GrowFromNothing(panel, Duration))
        .Join(Tween::LocalMove(panel, Vector3(0.f), Duration).Ease(Ease::OutBack))
        .Join(Tween::Fade(view.GetCanvasGroup(), 1.f, Duration));
}

Tween UITransformTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) const {
    const UIPopupView* popup = RequirePopup(view);
    if (!popup) {
        return {};
    }
    Node& panel = popup->PopupPanel().Owner();
    // The way in, reversed: the corner is worked out again, as the panel's size may have changed
    // while it was open.
    return NewSequence()
        .Append(ShrinkToNothing(panel, Duration))
        .Join(Tween::LocalMove(panel, CornerOf(popup->PopupPanel()), Duration).Ease(Ease::InSine))
        .Join(Tween::Fade(view.GetCanvasGroup(), 0.f, Duration));
}

Tween UIEventScreenTransition::InTransitionSequence(UIView& view, const UITransitionParams*) const {
    if (!Require<UIScreenView>(view, "UIScreenView")) {
        return {};
    }
    const Tween sequence = NewSequence();
    const auto* target = dynamic_cast<const IUIEventScreenTransitionTarget*>(&view);
    // The panel is optional: a screen that isn't a target, or that names no panel, gets the fade
    // alone.
    if (const Handle<Node> panel = target ? target->TransitionPanel() : nullptr) {
        sequence.Append(GrowFromNothing(*panel, Duration));
    }
    return sequence.Join(Tween::Fade(view.GetCanvasGroup(), 1.f, Duration));
}

Tween UIEventScreenTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) const {
    if (!Require<UIScreenView>(view, "UIScreenView")) {
        return {};
    }
    return NewSequence().Join(Tween::Fade(view.GetCanvasGroup(), 0.f, Duration));
}

Tween UIMaskedTransition::InTransitionSequence(UIView& view, const UITransitionParams*) const {
    // Hidden until the cover is closed, or the view would show before the switch.
    view.Owner().SetActive(false);
    return SwitchUnderCover(view, true);
}

Tween UIMaskedTransition::OutTransitionSequence(UIView& view, const UITransitionParams*) const {
    return SwitchUnderCover(view, false);
}

Tween UIMaskedTransition::SwitchUnderCover(UIView& view, bool isShown) {
    // Runs later, under the cover. The generation is noted now, so that a callback whose
    // transition has since been replaced leaves the view alone.
    const auto onCovered = [&view, isShown, generation = view.TransitionGeneration()] {
        if (view.IsTransitionSuperseded(generation)) {
            return;
        }
        // Active in both directions: on the way out, zero alpha and the two input flags are what
        // hide the view.
        view.Owner().SetActive(true);
        CanvasGroup& group = view.GetCanvasGroup();
        group.SetAlpha(isShown ? 1.f : 0.f);
        group.SetBlocksRaycasts(isShown);
        group.SetInteractable(isShown);
    };
    ServiceController::Get<LoadingView>()->Show(
        LoadingViewType::MaskedTransition, WhileAlive(view, onCovered), [] { return true; }, {}, 0.f, 0.f);
    // This sequence just waits; the switch itself comes from the callback above.
    return NewSequence().AppendInterval(CoverSeconds);
}

// The duration is that of the second transition, whichever one is chosen later. Reading it here
// works because a base class is initialized before the members, so the pointer hasn't been moved
// from yet. The second transition must not be null.
UIConditionalTransition::UIConditionalTransition(UITransitionPtr transition1, UITransitionPtr transition2)
    : UITransition(transition2->Duration), _transition1(std::move(transition1)), _transition2(std::move(transition2)) {}

Tween UIConditionalTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) const {
    return Chosen().InTransitionSequence(view, params);
}

Tween UIConditionalTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) const {
    return Chosen().OutTransitionSequence(view, params);
}

} // namespace Corvel
