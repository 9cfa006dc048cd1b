#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class RectTransform;

/// The small movements that the widgets of the match's screen share. Each has its node as its target, so that
/// `Tween::KillAll(node)` ends it.
namespace HudMotion {

/// Swells from `rest` to `peak` and back along an arch.
Tween Swell(Node& node, float rest, float peak, float seconds);
/// Grows to `peak`, and then settles on `rest`, each in `halfSeconds`.
Tween Bump(Node& node, float peak, float rest, float halfSeconds);
/// Jumps from `rest` and lands on it, turning about the vertical axis on the way.
Tween Hop(RectTransform& rect, Vector2 rest, float height, float spinDegrees, float seconds);
/// From nothing to full size, with an overshoot.
Tween PopIn(Node& node, float seconds = 0.3f);
/// Ends whatever moves the node, and stands it upright at that scale.
void Settle(Node& node, float scale = 1.f);

} // namespace HudMotion

} // namespace Corvel
