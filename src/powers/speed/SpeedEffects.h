#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

class Node;

/// The templates of the effects that the speed and vision powers put on their owners.
namespace SpeedEffects {

/// Streaks that stream back from a sprinting player.
Ref<Node> BuildSprinterTrail(Node& parent);
/// A burst of streaks and a puff where a dash begins, then speed lines.
Ref<Node> BuildDashBurst(Node& parent);
/// Sparkles that circle a player who sees further.
Ref<Node> BuildVisionAura(Node& parent);

} // namespace SpeedEffects

} // namespace Corvel
