#pragma once

#include "engine/animation/Gradient.h"
#include "engine/math/Polygon.h"

#include <optional>

/// The measures of the red marks on a trail.
namespace Corvel::TrailHighlight {

/// The colours along a trail that is `highlight` within `core` of where it was hit, and returns to `base` over
/// `feather` beyond. The last segment, which ends at the head itself, is left out. None when there is no room.
std::optional<Gradient> SegmentGradient(PointSpan trail, Vector2 hit, float core, float feather, Color base,
                                        Color highlight);

} // namespace Corvel::TrailHighlight
