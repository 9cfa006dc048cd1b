#pragma once

#include "engine/tween/TweenValue.h"

namespace Corvel {

class Node;

/// The parts of a node's transform, as tweens, clips and timelines reach them.
namespace NodeProperties {
TweenProperty Position(Node& node);
TweenProperty LocalPosition(Node& node);
TweenProperty LocalScale(Node& node);
TweenProperty EulerAngles(Node& node);
TweenProperty LocalEulerAngles(Node& node);
} // namespace NodeProperties

} // namespace Corvel
