/*
 * Builds the progress bubble in its two forms: a larger body with a level line and a gauge, or a
 * smaller one with just the points. The root is a point without size that Setup moves along the
 * road, and the visible body floats above it. Handles that a form does not use stay empty, and
 * Setup relies on that.
 */
#include "meta/chapters/season/PlayerProgressBubble.h"

#include "engine/scene/Template.h"
#include "ui/animations/MotionAnimations.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Over the head of the character who stands on the node.
constexpr float Rise = 330.f;
constexpr Vector2 BodySize{340.f, 176.f};
constexpr Vector2 StadiumBodySize{300.f, 110.f};

} // namespace

Ref<PlayerProgressBubble> PlayerProgressBubble::Build(Node& parent, bool withGauge) {
    Draft root(parent, withGauge ? "PlayerProgressBubble" : "StadiumProgressBubble");
    RectTransform& rect = RectTransform::Of(*root);
    rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    // Without a size the root is just the point where the node stands; the body's rise is measured
    // from it.
    rect.SetSizeDelta({0.f, 0.f});
    auto& bubble = root->Add<PlayerProgressBubble>();
    bubble._transform = rect;

    const Vector2 size = withGauge ? BodySize : StadiumBodySize;
    const auto body = Group(*root, "Body").Size(size.x, size.y).On(Anchor::Center, 0.f, Rise);
    // The tail is a square tilted by 45 degrees, in two layers. The larger shaded one lies behind
    // the body and the white one, created last, in front, so it hides the seam between face and
    // tail.
    Box(body, Tones::Paper.shade, 20.f).Size(44.f, 44.f).Tilt(45.f).On(Anchor::Bottom, 0.f, -6.f);
    Box(body, Tones::Paper.shade, Theme::SmallCorner).Fill({.bottom = -10.f, .top = 10.f});
    Box(body, Colors::White, Theme::SmallCorner).Fill();
    Box(body, Colors::White, 16.f).Size(40.f, 40.f).Tilt(45.f).On(Anchor::Bottom, 0.f, 2.f);
    const auto column = Column(body, 6.f).Fill({.left = 22.f, .bottom = 14.f, .right = 22.f, .top = 12.f});
    if (withGauge) {
        bubble._levelLabel = Text(column, {}, 44.f).Height(52.f).Align(Anchor::Center);
        const auto gauge = Bar(column, Tones::Special, Ground::Panel, 46.f).Height(46.f);
        // The fill and the text come from the same bar, so the progress is written on the gauge
        // itself.
        bubble._gauge = gauge.fill;
        bubble._progressLabel = gauge.label;
    } else {
        bubble._progressLabel = Title(column, {}, 56.f).Height(80.f).Align(Anchor::Center);
    }
    // The motion sits on the body and not on the root, so it does not work against the position
    // that Setup gives the root.
    auto& idle = body.Add<UIFloatingAnimation>();
    idle.FloatAxis = VerticalAxis;
    idle.Offset = 12.f;
    idle.Duration = 1.2f;
    idle.UseAnchoredPos = true;
    bubble._idleAnim = idle;
    return root.Wake(bubble);
}

} // namespace Corvel
