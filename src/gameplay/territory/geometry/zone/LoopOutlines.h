#pragma once

#include "engine/math/Polygon.h"

#include <vector>

namespace Corvel {
class OutlineIndex;
}

/// The outlines that closing a loop is made of. A trail edge (`newPoints`) leaves the zone near its point `startIndex`
/// and comes back near `endIndex`. "Clockwise" takes the arc that runs forward through the zone's points from the
/// one to the other, "counter-clockwise" the arc that runs backward. The created area lies between the trail and that
/// arc; the whole zone is the outline with the trail in that arc's place. Outlines are appended to the given list.
namespace Corvel::ZoneUtils {

void GetCreatedAreaClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                             std::vector<Vector2>& createdArea);
void GetCreatedAreaCounterClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                                    std::vector<Vector2>& createdArea);

void GetWholeZoneClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                           std::vector<Vector2>& wholeArea);
void GetWholeZoneCounterClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                                  std::vector<Vector2>& wholeArea);

float ComputeZoneClockwiseSurface(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex);
float ComputeZoneCounterClockwiseSurface(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex);

/// The nearer end of the first zone edge that the segment crosses, or -1.
int FindNearestZonePointIndexByCrossing(PointSpan zonePoints, Vector2 p1, Vector2 p2);
/// The same, for the outline of a zone kept in an index of its edges.
int FindNearestZonePointIndexByCrossing(const OutlineIndex& zoneOutline, Vector2 p1, Vector2 p2);
/// The first of the nearest zone points, or -1 when there is none.
int FindNearestZonePointIndexByDistance(PointSpan zonePoints, Vector2 point, float* minDistanceSqr = nullptr);

/// Where along the edge (0 to 1) the segment crosses it, or -1.
float TryGetSegmentIntersection(Vector2 segmentStart, Vector2 segmentDirection, Vector2 edgeStart, Vector2 edgeEnd);

/// Whether joining both trail ends to one zone point would only add a spike.
bool DoesAnchorCreateDegenerateEdges(Vector2 anchor, PointSpan newPoints);
/// Whether the trail crosses the one zone edge that would close it.
bool DoesBaseCreateDegenerateEdges(Vector2 baseStart, Vector2 baseEnd, PointSpan newPoints);

} // namespace Corvel::ZoneUtils
