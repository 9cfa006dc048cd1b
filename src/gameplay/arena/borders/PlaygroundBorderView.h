#pragma once

#include "engine/scene/Component.h"
#include "gameplay/arena/borders/BorderRing.h"

namespace Corvel {

class MeshRenderer;

/// A plain rim along the arena's edge.
class PlaygroundBorderView final : public Component {
public:
    static Ref<PlaygroundBorderView> Build(Node& parent);

    /// An outline of fewer than three points leaves the rim as it is.
    void CreateBorder(PointSpan outline);
    void Rebuild();

private:
    Handle<MeshRenderer> _meshRenderer;
    BorderRing _ring;
};

} // namespace Corvel
