#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class GridGraph;

/// While enabled, straightens the paths of the `PathAgent` on its node.
class RaycastModifier final : public Component {
public:
    /// Drops each point that the last one kept can see past.
    static void Apply(const GridGraph& graph, std::vector<Vector2>& points);
};

} // namespace Corvel
