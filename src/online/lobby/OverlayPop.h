#pragma once

#include "engine/tween/Tween.h"

namespace Corvel {

class CanvasGroup;
class Node;

/// How the lobby's overlays come and go: the box grows out of nothing with a small overshoot while the overlay and
/// the box fade in, and shrinks away while they fade out.
namespace OverlayPop {

/// From nothing, whatever was shown before.
Tween Show(Node& box, CanvasGroup& overlay, CanvasGroup& boxGroup, float seconds);
Tween Hide(Node& box, CanvasGroup& overlay, CanvasGroup& boxGroup, float seconds);

} // namespace OverlayPop

} // namespace Corvel
