#pragma once

#include "engine/math/Polygon.h"

#include <vector>

namespace Corvel {

/// Which ends of a ribbon may be rounded, and the zones that they must still reach.
struct TrailRoundingOptions {
    bool RoundStart = false;
    PointSpan StartZone{};
    bool RoundEnd = false;
    PointSpan EndZone{};
    /// A circle that is painted over the end anyway. A radius of zero is none.
    Vector2 EndSafetyCircleCenter{};
    float EndSafetyCircleRadius = 0.f;
};

/// Turns a trail into area.
namespace TrailRibbon {

/// Replaces the centre line `points` by the closed outline of the trail: forward along its left edge, and back along
/// its right one.
void PrepareTrailForDrawing(std::vector<Vector2>& points, PointSpan returnPoints,
                            const TrailRoundingOptions& options = {});

} // namespace TrailRibbon
} // namespace Corvel
