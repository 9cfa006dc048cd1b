/*
 * Builds the node tree of an event button and stores in the view the parts that change while it
 * runs. The root carries the click and starts hidden until Initialize shows it. The face holds the
 * ring, its leading line, the glow and the icons, while the timer and the badge hang from the root
 * and so stay out of the face's shake.
 */
#include "meta/home/events/EventButtonView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/data/Enum.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Diameter = 150.f;
constexpr float TimerWidest = Diameter + 2.f * Theme::Margin;
constexpr float RingWidth = 12.f;
constexpr float BobHeight = 6.f;
constexpr float BobSeconds = 1.2f;

Widget<Image> Arc(Node& face, const Color& color) {
    const auto arc = Frame(face, color, RoundedBox::Round, RingWidth);
    arc->SetFillMethod(FillMethod::Clockwise);
    return arc;
}

} // namespace

Ref<EventButtonView> EventButtonView::Build(Node& parent, EventId eventId) {
    // The root is 180 high and the face 150, centred 15 above the middle, so their top edges meet
    // and 30 remain below the face.
    const auto root = Group(parent, Enum::Name(eventId)).Size(Diameter, Diameter + 30.f).Hidden();
    auto& view = root.Add<EventButtonView>();
    view._eventId = eventId;
    const Handle<UIButtonView> button = AsButton(root);
    // The click is passed on as the view's own event, so a feature needs no access to the inner
    // button.
    button->Click.Subscribe(&view, [&view] { view.ButtonPressed.Raise(); });

    const Tone tone = IsOffer(eventId) ? Tones::Pink : Tones::Special;
    const auto face = Disc(root, Colors::White, Diameter).Named("Face").On(Anchor::Center, 0.f, 15.f);
    view._face = face;
    view._backgroundFillGradient = face.Add<GradientEffect>(tone.face, tone.shade);
    Frame(face, Theme::Ink, RoundedBox::Round, RingWidth);
    view._fillLine = Arc(face, Colors::White);
    view._fill = Arc(face, Tones::Reward.face);
    // ShowRing turns this group and not the glow itself. The glow hangs at the group's right edge,
    // moved in by 6, half the ring's width, so that it travels along the middle of the ring.
    view._fillGlow = Group(face, "Glow");
    Glow(*view._fillGlow, Theme::Gold, 24.f).On(Anchor::Right, -RingWidth / 2.f);

    const auto icons = Group(face, "Icons");
    // SetIcon fills one of these two and empties the other; the character's is larger, 130 against
    // 96.
    view._icon = Icon(icons, {}, 96.f);
    view._characterIcon = Icon(icons, {}, 130.f);
    // Each starts elsewhere in its bob, so that they do not move in step.
    Tween::AnchoredMoveY(icons.GetRect(), BobHeight, BobSeconds)
        .Ease(Ease::InOutSine)
        .Loops(Tween::Forever, LoopMode::Yoyo)
        .Link(root, TweenLink::PauseWhileDisabled)
        .Seek(Random::Cosmetic().Value() * BobSeconds);

    // The buttons stand at the sides of the screen, so a long time shrinks rather than run past its edge.
    const auto timer = Tag(root, {}, IsOffer(eventId) ? Tones::Danger : Tones::Night)
                           .HugWidth(TimerWidest)
                           .On(Anchor::Bottom, 0.f, 20.f);
    // Initialize switches the whole tag, while the countdown writes to its label alone.
    view._timerPanel = timer;
    view._timerText = timer.label;
    const auto badge = Badge(root);
    view._badge = badge;
    view._badgeText = badge.label;
    return view;
}

} // namespace Corvel
