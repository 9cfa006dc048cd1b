/*
 * Makes the short tweens that widgets play on themselves, and the call that ends them. Swell and
 * hop compute their pose from progress along a sine arch; the others chain or run plain scale
 * tweens. The tweens only work on the node they are given, so the caller must know its resting
 * scale or position and pass it in.
 */
#include "gameplay/hud/HudMotion.h"

#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Ease.h"

#include <cmath>

namespace Corvel {

namespace {

// Rises from 0 to 1 at the halfway point and falls back to 0 at the end.
float Arch(float t) {
    return std::sin(Math::Pi * t);
}

} // namespace

Tween HudMotion::Swell(Node& node, float rest, float peak, float seconds) {
    const auto apply = [&node, rest, peak](float t) { node.SetLocalScale(Math::Lerp(rest, peak, Arch(t))); };
    // Linear, because the arch already eases. From 1 to a peak of 1.2, a quarter of the time gives
    // about 1.14.
    return Tween::Progress(&node, seconds, apply).Ease(Ease::Linear);
}

Tween HudMotion::Bump(Node& node, float peak, float rest, float halfSeconds) {
    return Tween::Sequence()
        .Append(Tween::Scale(node, peak, halfSeconds).Ease(Ease::OutCubic))
        .Append(Tween::Scale(node, rest, halfSeconds).Ease(Ease::InCubic))
        .Target(node);
}

Tween HudMotion::Hop(RectTransform& rect, Vector2 rest, float height, float spinDegrees, float seconds) {
    const auto apply = [&rect, rest, height, spinDegrees](float t) {
        // The last step is set exactly. The sine of a rounded pi is not quite zero, and a full
        // spin would otherwise leave 360 degrees on the node.
        const bool hasLanded = t >= 1.f;
        rect.SetAnchoredPosition(rest + Vector2(0.f, hasLanded ? 0.f : Arch(t) * height));
        rect.Owner().SetLocalEulerAngles({0.f, hasLanded ? 0.f : t * spinDegrees, 0.f});
    };
    return Tween::Progress(&rect.Owner(), seconds, apply).Ease(Ease::Linear);
}

Tween HudMotion::PopIn(Node& node, float seconds) {
    return Tween::Scale(node, 1.f, seconds).From(0.f).Ease(Ease::OutBack);
}

// Tweens go first, or a running one would write over the scale on its next step. The position is
// not touched, so a hop cut short stays at the height it had reached.
void HudMotion::Settle(Node& node, float scale) {
    Tween::KillAll(node);
    node.SetLocalScale(scale);
    node.SetLocalEulerAngles(Vector3(0.f));
}

} // namespace Corvel
