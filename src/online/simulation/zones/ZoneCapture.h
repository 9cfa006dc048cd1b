#pragma once

#include "online/simulation/zones/ZoneCommit.h"

/// The steps that every way of gaining territory shares.
namespace Corvel::Simulation::ZoneUtils {

/// A smaller created area counts as nothing.
inline constexpr Fixed MinJoinArea = 0.1_fx;

using InsideTest = bool (*)(PointSpan polygon, FixedVector2 point);

/// The area that a trail from one point of a zone's outline to another adds; empty when that is next to nothing.
PointList GetZoneCreatedPoints(PointSpan zone, PointSpan trail);

/// The largest outline of the union. In a team battle, its other pieces become zones of their own.
Path64 UnionKeepTeamChunks(Frame& frame, Entity zone, PointSpan zonePoints, PointSpan added);

/// Fills in the change's created points: the largest piece that its outline has and the previous one lacks.
void RecoverAddedArea(PointSpan previous, ZoneChange& change);

/// Snaps short runs of points that bulge off the wall between two contacts onto the wall.
void FillEdgePockets(Path64& outline, const ArenaConfig& arena);

/// Hits the players and trails that the created points enclose, commits the change and announces the capture.
void CommitCapture(Frame& frame, Entity zone, ZoneChange change, InsideTest isInside);

} // namespace Corvel::Simulation::ZoneUtils
