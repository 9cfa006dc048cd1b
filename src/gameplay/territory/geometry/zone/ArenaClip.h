#pragma once

#include "engine/math/Polygon.h"
#include "gameplay/territory/geometry/clipping/NestedBuffer.h"

#include <vector>

/// Clipping an outline to the arena. Most outlines lie well inside it, where the clipper only tidies them: for those a
/// box round the outline stands in for the arena's many edges, and the clipper gives the same pieces, point for point.
namespace Corvel::ZoneUtils {

/// Every piece of the outline inside the arena.
void ClipToArena(PointSpan outline, PointSpan arena, NestedBuffer& pieces);
/// The largest piece, written over `result`, which may be the outline. Answers its number of points.
int ClipToArena(PointSpan outline, PointSpan arena, std::vector<Vector2>& result);

} // namespace Corvel::ZoneUtils
