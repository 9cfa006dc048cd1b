#pragma once

#include "online/simulation/Frame.h"

namespace Corvel::Simulation::TrailsUtils {

inline constexpr Fixed TrailWidth = 1;

/// For a sharp turn at b, a point that bulges the segment from b to c outward, so that the trail looks round.
std::optional<FixedVector2> TryGetTurnMidpoint(FixedVector2 a, FixedVector2 b, FixedVector2 c);

/// The ribbon around a centre line: its right side, the cap, and its left side backwards.
/// A line of fewer than two points is answered as it is.
PointList SolidifyCenterline(PointSpan centerline, PointSpan cap = {});
/// The ribbon of a trail that has come home, lengthened at both ends so that it surely overlaps the zone.
PointList BuildClosedTrailPolygon(PointSpan points, const Transform2D& head);

/// Ends the drawing of a trail and forgets its visits. False when it was not being drawn.
bool RemoveActiveTrail(Frame& frame, Entity trail);
/// The same, and its points go too.
void DropTrail(Frame& frame, Entity trail);
/// Makes the player's trail start over from the first of these points.
void ReanchorTrail(Frame& frame, Entity player, PointList points);

/// Where the trail that the player is drawing left home.
std::optional<FixedVector2> TryGetAnchor(const Frame& frame, Entity player);
/// Whether the player's trail and zone are both live and have paths.
bool HasTrailAndZone(const Frame& frame, Entity player);

} // namespace Corvel::Simulation::TrailsUtils
