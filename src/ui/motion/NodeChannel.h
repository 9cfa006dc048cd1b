#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// A vector of a node, of which an effect drives one axis.
enum class NodeChannel { AnchoredPosition, LocalPosition, LocalEulerAngles, LocalScale, EulerAngles };

Vector3 ReadChannel(Node& node, NodeChannel channel);
/// `axis` is 0 for x, 1 for y and 2 for z.
void WriteChannel(Node& node, NodeChannel channel, int axis, float value);

} // namespace Corvel
