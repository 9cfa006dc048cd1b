#pragma once

#include "engine/math/Polygon.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// A rim along the arena's edge.
// TODO(gameplay/arena): everything but what territory calls
class PlaygroundBorderView final : public Component {
public:
    static Ref<PlaygroundBorderView> Build(Node& parent) {
        return parent.CreateChild("PlaygroundBorderView").Add<PlaygroundBorderView>();
    }

    void CreateBorder(PointSpan /*points*/) {}
};

} // namespace Corvel
