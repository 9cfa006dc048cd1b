#pragma once

#include "gameplay/vfx/zones/ZoneEdgeView.h"

namespace Corvel {

/// The bevel around a zone's top. It shows only where the stencil holds that zone.
class SmoothZoneBorderView final : public ZoneEdgeView {
public:
    static Ref<SmoothZoneBorderView> Build(Node& parent);
    using ZoneEdgeView::Build;

    SmoothZoneBorderView(float height, float depth) : ZoneEdgeView(height), _depth(depth) {}

    void SetStencilRef(int stencilRef);

private:
    void ComputeVertices(PointSpan points, float height, Vertices& vertices) const override;

    float _depth;
};

} // namespace Corvel
