#pragma once

#include "engine/math/Polygon.h"

#include <functional>
#include <vector>

/// A zone has no holes, but clipping can leave one hanging from the outline by a seam of no width. These find such
/// pockets and fill them. Each answers whether it changed the path.
namespace Corvel::ZoneUtils {

using SeamCleanupReporter = std::function<void(PointSpan contourBefore, PointSpan contourAfter)>;

/// The whole repair, to run after every capture and cut.
bool NormalizeZoneContour(std::vector<Vector2>& path, const SeamCleanupReporter& reporter = {});

/// Whether none of the repairs below has anything to do: no two points may join a hole, no point closes a pocket on an
/// edge but its own two, and no two edges cross. False for fewer than six points, or points that are not finite.
bool IsClearOfRepairs(PointSpan path);
/// Whether the outline passes through the same place twice.
bool HasPotentialSeamJoinedHole(PointSpan path);
bool NormalizeSeamJoinedHole(std::vector<Vector2>& path);
/// Pockets that hang from two coincident vertices.
bool RemoveSeamPockets(std::vector<Vector2>& path);
/// Pockets closed by a vertex that touches the middle of an edge.
bool RemoveNearEdgeSeamPockets(std::vector<Vector2>& path);

/// Where the outline crosses itself, keeps the larger of the two loops, and so on until nothing crosses. The clipping
/// library can leave a crossing behind when a needle of one operand pierces an edge of the other, and thinning can
/// pull one side of a narrow neck across the other.
bool RemoveCrossings(std::vector<Vector2>& path);

/// Touching does not count.
bool IsSelfIntersecting(PointSpan path);

} // namespace Corvel::ZoneUtils
