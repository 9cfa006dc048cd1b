#pragma once

#include "engine/math/Polygon.h"

#include <optional>
#include <vector>

/// A zone has no holes, so a player who lands inside an enemy's zone gets a corridor to its edge as well as a circle.
namespace Corvel::ZoneUtils {

/// Joins the circle to a corridor along the hop's trail, or failing that straight to the nearest edge.
bool TryBuildEnclosedLandingZone(Vector2 center, PointSpan circle, PointSpan enclosingZonePoints, PointSpan trailPoints,
                                 PointSpan trailReturnPoints, float trailThickness, std::vector<Vector2>& restored);

/// A point just outside the enclosing outline, by the shortest way from `center`.
std::optional<Vector2> TryGetCorridorExitPoint(Vector2 center, PointSpan enclosing);
/// The ribbon of a centre line and its return edge. Both lists are used up.
bool TryBuildTrailRibbon(std::vector<Vector2>& left, std::vector<Vector2>& right, std::vector<Vector2>& corridor);
bool IsShapeEntirelyInside(PointSpan shape, PointSpan zonePoints);

} // namespace Corvel::ZoneUtils
