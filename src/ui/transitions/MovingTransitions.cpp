/*
 * Builds the tweens that move a view between two places: a screen sideways by its own width, a
 * pop-up between two anchor nodes. Every override returns an empty tween when its parameters are
 * missing or of another kind. The slide and the side pop-up take their sequences from NewSequence
 * and so run in real time, while the top pop-up starts from a plain sequence in game time.
 */
#include "ui/transitions/MovingTransitions.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "ui/framework/UIView.h"

namespace Corvel {

namespace {

constexpr int NoTab = -1;

/// How far a screen travels: its own width, so that the two screens stay edge to edge.
float SlideDistance(const RectTransform& rect, const UISlideTransitionParams& params) {
    // From tab 1 to tab 3 on a rect 1000 wide this gives 1000: the new screen starts there and the
    // old one ends at -1000.
    return UISlideTransition::CalculateDirection(params.PrevIndex, params.NextIndex) * rect.Size().x;
}

void ShowAt(UIView& view, const Node& anchor) {
    view.GetCanvasGroup().SetAlpha(1.f);
    view.Owner().SetPosition(anchor.Position());
}

Tween AppendCallBack(const Tween& sequence, const UIView& view, const UITopPopUpTransitionParams& params) {
    return params.CallBack ? sequence.AppendCallback(&view, params.CallBack) : sequence;
}

} // namespace

// Only the sign of the step counts, so tabs 0 to 3 slide one width, not three; equal indices give
// 0 and no movement.
float UISlideTransition::CalculateDirection(int prevIndex, int nextIndex) {
    return static_cast<float>(std::clamp(nextIndex - prevIndex, -1, 1));
}

Tween UISlideTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) const {
    RectTransform& rect = RectTransform::Of(view.Owner());
    // Done before the parameters are checked, so that without them the screen still stands visible
    // and in place.
    view.GetCanvasGroup().SetAlpha(1.f);
    rect.SetAnchoredPosition(Vector2(0.f));
    const auto* slide = ValidParams<UISlideTransitionParams>(params);
    if (!slide) {
        return {};
    }
    // The screen already stands at 0; the interval only makes the step last as long as a slide.
    if (slide->PrevIndex == NoTab) {
        return NewSequence().AppendInterval(Duration);
    }
    rect.SetAnchoredPosition({SlideDistance(rect, *slide), 0.f});
    return NewSequence().Append(Tween::AnchoredMoveX(rect, 0.f, Duration).Ease(EaseType));
}

Tween UISlideTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) const {
    const auto* slide = ValidParams<UISlideTransitionParams>(params);
    if (!slide) {
        return {};
    }
    RectTransform& rect = RectTransform::Of(view.Owner());
    view.GetCanvasGroup().SetAlpha(1.f);
    const float end = -SlideDistance(rect, *slide);
    if (slide->PrevIndex == NoTab) {
        rect.SetAnchoredPosition({end, 0.f});
        return NewSequence().AppendInterval(Duration);
    }
    return NewSequence().Append(Tween::AnchoredMoveX(rect, end, Duration).Ease(EaseType));
}

Tween UISidePopUpTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) const {
    const auto* side = ValidParams<UISidePopUpTransitionParams>(params);
    if (!side) {
        return {};
    }
    ShowAt(view, *side->OutPosition);
    // With a Duration of 0.35 and the default delays, the view arrives at 0.85 s, starts to leave
    // at 3.35 and is out at 3.7.
    const Tween sequence = NewSequence().AppendInterval(StartDelay);
    sequence.Append(Tween::MoveX(view.Owner(), side->InPosition->Position().x, Duration).Ease(EaseType));
    return ShowDuration == 0.f ? sequence : AppendLeaving(sequence, view, *side);
}

Tween UISidePopUpTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) const {
    const auto* side = ValidParams<UISidePopUpTransitionParams>(params);
    if (!side) {
        return {};
    }
    ShowAt(view, *side->InPosition);
    return AppendLeaving(NewSequence(), view, *side);
}

Tween UISidePopUpTransition::AppendLeaving(const Tween& sequence, UIView& view,
                                           const UISidePopUpTransitionParams& params) const {
    return sequence.AppendInterval(ShowDuration)
        .Append(Tween::MoveX(view.Owner(), params.OutPosition->Position().x, Duration).Ease(EaseType));
}

Tween UITopPopUpTransition::InTransitionSequence(UIView& view, const UITransitionParams* params) const {
    const auto* top = ValidParams<UITopPopUpTransitionParams>(params);
    if (!top) {
        return {};
    }
    ShowAt(view, *top->OutPosition);
    const Tween sequence = Tween::Sequence().AppendInterval(StartDelay).Append(MoveTo(view, *top->InPosition));
    // The callback comes last either way: on arrival when the view stays, else after it has left.
    return top->ShowDuration == 0.f ? AppendCallBack(sequence, view, *top) : AppendLeaving(sequence, view, *top);
}

Tween UITopPopUpTransition::OutTransitionSequence(UIView& view, const UITransitionParams* params) const {
    const auto* top = ValidParams<UITopPopUpTransitionParams>(params);
    // Does not place the view at InPosition first, as the side pop-up does; ShowDuration is still
    // waited out before the move.
    return top ? AppendLeaving(Tween::Sequence(), view, *top) : Tween();
}

Tween UITopPopUpTransition::MoveTo(UIView& view, const Node& anchor) const {
    // Stretched by the time scale read when the sequence is built: at scale 2, 0.35 becomes 0.7 s
    // of game time, which passes in 0.35 real seconds. The delays are not stretched.
    return Tween::MoveY(view.Owner(), anchor.Position().y, Duration * Time::Scale()).Ease(EaseType);
}

Tween UITopPopUpTransition::AppendLeaving(const Tween& sequence, UIView& view,
                                          const UITopPopUpTransitionParams& params) const {
    sequence.AppendInterval(params.ShowDuration).Append(MoveTo(view, *params.OutPosition));
    return AppendCallBack(sequence, view, params);
}

} // namespace Corvel
