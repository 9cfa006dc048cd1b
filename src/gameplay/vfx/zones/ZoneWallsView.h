#pragma once

#include "gameplay/vfx/zones/ZoneEdgeView.h"

namespace Corvel {

/// The sides of a zone, from its top down to its shade.
class ZoneWallsView final : public ZoneEdgeView {
public:
    static Ref<ZoneWallsView> Build(Node& parent);
    using ZoneEdgeView::Build;

    explicit ZoneWallsView(float height) : ZoneEdgeView(height) {}

    // Following a circle that sweeps over the zone.
    void SetZoneTransitionState(bool on);
    void SetZoneCreationState(bool on);
    /// Also sets the radius to zero.
    void SetOrigin(Vector2 origin);
    void SetRadius(float radius);

private:
    void ComputeVertices(PointSpan points, float height, Vertices& vertices) const override;
};

} // namespace Corvel
