#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class FollowTarget;
class Node;

/// The nozzle of paint that rides on a player while its cone is sprayed.
class PaintConeSprayEffect {
public:
    /// Follows the target that it is given, turning with it.
    static Ref<FollowTarget> Build(Node& parent);
};

} // namespace Corvel
