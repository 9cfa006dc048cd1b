/*
 * Joins a path to a zone outline at two of its indices, giving either the area the path encloses
 * with an arc of the outline or the whole zone with that arc replaced. Forward follows the order
 * of the points and Backward runs against it. The lookups supply indices and answer -1 when they
 * find nothing, which the builders take as a reason to append nothing. The builders never clear
 * their output, and the path must run from the start index to the end index.
 */
#include "gameplay/territory/geometry/zone/LoopOutlines.h"

#include "engine/math/Extent.h"
#include "engine/math/OutlineIndex.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/zone/ZoneMeasures.h"

#include <limits>

namespace Corvel::ZoneUtils {
namespace {

constexpr float ParallelThreshold = 1e-8f;
/// The squared cosine of three degrees.
constexpr float DegenerateAnchorCosineSq = 0.9972609f;
constexpr int Forward = 1;
constexpr int Backward = -1;

// Adding the count keeps the remainder from going negative: a step back from 0 among 5 points
// gives 4.
int Step(int index, int direction, int count) {
    return (index + direction + count) % count;
}

bool AreOnOutline(PointSpan zone, int start, int end) {
    return start >= 0 && end >= 0 && std::max(start, end) < std::ssize(zone);
}

/// Appends the points strictly between two different indices.
void AppendBetween(PointSpan zone, int from, int to, int direction, std::vector<Vector2>& output) {
    const int count = static_cast<int>(zone.size());
    // Wraps past the end: among 6 points, 4 to 1 forward gives 5 and 0. Neighbours give nothing.
    // Equal indices would give every other point, so callers handle that case first.
    for (int i = Step(from, direction, count); i != to; i = Step(i, direction, count)) {
        output.push_back(zone[i]);
    }
}

// Adds the arc with both its ends. A lone anchor that would make a spike is left out, and so is a
// single edge that the path touches or crosses; the path then closes on itself.
void AppendCreatedArc(PointSpan zone, PointSpan trail, int start, int end, int direction,
                      std::vector<Vector2>& output) {
    if (start == end) {
        if (!DoesAnchorCreateDegenerateEdges(zone[start], trail)) {
            output.push_back(zone[start]);
        }
        return;
    }
    const bool isOneEdge = Step(start, direction, static_cast<int>(zone.size())) == end;
    if (isOneEdge && DoesBaseCreateDegenerateEdges(zone[start], zone[end], trail)) {
        return;
    }
    output.push_back(zone[start]);
    AppendBetween(zone, start, end, direction, output);
    output.push_back(zone[end]);
}

void AppendCreatedArea(PointSpan zone, PointSpan trail, int start, int end, int direction,
                       std::vector<Vector2>& output) {
    if (AreOnOutline(zone, start, end)) {
        AppendCreatedArc(zone, trail, start, end, direction, output);
        // The arc ends at the end index, so the path is walked backwards to return to the start.
        output.insert(output.end(), trail.rbegin(), trail.rend());
    }
}

// The ends of the arc are left out because the new points take their place. With equal indices
// that one point is all that stays of the old outline.
void AppendKeptArc(PointSpan zone, int from, int to, std::vector<Vector2>& output) {
    if (from == to) {
        output.push_back(zone[from]);
    } else {
        AppendBetween(zone, from, to, Forward, output);
    }
}

} // namespace

void GetCreatedAreaClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                             std::vector<Vector2>& createdArea) {
    AppendCreatedArea(zonePoints, newPoints, startIndex, endIndex, Forward, createdArea);
}

void GetCreatedAreaCounterClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                                    std::vector<Vector2>& createdArea) {
    AppendCreatedArea(zonePoints, newPoints, startIndex, endIndex, Backward, createdArea);
}

void GetWholeZoneClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                           std::vector<Vector2>& wholeArea) {
    if (!AreOnOutline(zonePoints, startIndex, endIndex)) {
        return;
    }
    // Replaces the forward arc, ends included. Among 6 points, start 1 and end 4 keep 0, the new
    // points, then 5. Start 4 and end 1 replace the arc that wraps past the last point, keeping 2
    // and 3.
    if (endIndex > startIndex) {
        wholeArea.insert(wholeArea.end(), zonePoints.begin(), zonePoints.begin() + startIndex);
        wholeArea.insert(wholeArea.end(), newPoints.begin(), newPoints.end());
        wholeArea.insert(wholeArea.end(), zonePoints.begin() + endIndex + 1, zonePoints.end());
    } else {
        AppendKeptArc(zonePoints, endIndex, startIndex, wholeArea);
        wholeArea.insert(wholeArea.end(), newPoints.begin(), newPoints.end());
    }
}

void GetWholeZoneCounterClockwise(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex,
                                  std::vector<Vector2>& wholeArea) {
    if (AreOnOutline(zonePoints, startIndex, endIndex)) {
        // Replaces the backward arc. The path is reversed so that the result still runs in the
        // zone's own order: start 1 and end 4 give the reversed path, then 2 and 3.
        wholeArea.insert(wholeArea.end(), newPoints.rbegin(), newPoints.rend());
        AppendKeptArc(zonePoints, startIndex, endIndex, wholeArea);
    }
}

float ComputeZoneClockwiseSurface(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex) {
    auto whole = GameplayBuffers::Vector2ListPool.Fetch();
    GetWholeZoneClockwise(zonePoints, newPoints, startIndex, endIndex, whole);
    return MathUtils::GetPolygonSurface(whole);
}

float ComputeZoneCounterClockwiseSurface(PointSpan zonePoints, PointSpan newPoints, int startIndex, int endIndex) {
    auto whole = GameplayBuffers::Vector2ListPool.Fetch();
    GetWholeZoneCounterClockwise(zonePoints, newPoints, startIndex, endIndex, whole);
    return MathUtils::GetPolygonSurface(whole);
}

// Takes the first crossed edge in outline order, even if the segment crosses others closer to p1,
// and returns whichever end of that edge is nearer the crossing. The extent test merely skips
// edges that cannot meet the segment.
int FindNearestZonePointIndexByCrossing(PointSpan zonePoints, Vector2 p1, Vector2 p2) {
    const Extent segment = Extent::Between(p1, p2);
    const int count = static_cast<int>(zonePoints.size());
    for (int start = 0; start < count; ++start) {
        const int end = start + 1 == count ? 0 : start + 1;
        if (!segment.Overlaps(Extent::Between(zonePoints[start], zonePoints[end]))) {
            continue;
        }
        const float along = TryGetSegmentIntersection(p1, p2 - p1, zonePoints[start], zonePoints[end]);
        if (along >= 0.f) {
            return along <= 0.5f ? start : end;
        }
    }
    return -1;
}

// Picks the edge end by the same rule, but if several edges cross, the order in which the index
// visits them decides.
int FindNearestZonePointIndexByCrossing(const OutlineIndex& zoneOutline, Vector2 p1, Vector2 p2) {
    const std::size_t count = zoneOutline.Links().size();
    int nearer = -1;
    zoneOutline.AnyNear(Extent::Between(p1, p2), [&](const OutlineIndex::Link& edge) {
        const float along = TryGetSegmentIntersection(p1, p2 - p1, edge.Start, edge.End);
        if (along < 0.f) {
            return false;
        }
        nearer = static_cast<int>(along <= 0.5f ? edge.Index : (edge.Index + 1) % count);
        return true;
    });
    return nearer;
}

// A tie keeps the lowest index. An empty outline gives -1 and the largest float as the distance.
int FindNearestZonePointIndexByDistance(PointSpan zonePoints, Vector2 point, float* minDistanceSqr) {
    int nearest = -1;
    float nearestDistanceSq = std::numeric_limits<float>::max();
    for (int i = 0; i < std::ssize(zonePoints); ++i) {
        const float distanceSq = SqrDistance(zonePoints[i], point);
        if (distanceSq < nearestDistanceSq) {
            nearest = i;
            nearestDistanceSq = distanceSq;
        }
    }
    if (minDistanceSqr) {
        *minDistanceSqr = nearestDistanceSq;
    }
    return nearest;
}

// The result is the fraction along the edge, not along the segment, or -1 for no crossing. From
// (0, 0) with direction (2, 0), an edge from (1, -1) to (1, 3) gives 0.25, although the crossing
// is halfway along the segment. Touching at an end counts; parallel lines never do, even when they
// overlap.
float TryGetSegmentIntersection(Vector2 segmentStart, Vector2 segmentDirection, Vector2 edgeStart, Vector2 edgeEnd) {
    const Vector2 edge = edgeEnd - edgeStart;
    const float denominator = Cross(segmentDirection, edge);
    if (std::abs(denominator) <= ParallelThreshold) {
        return -1.f;
    }
    const float alongSegment = Cross(edgeStart - segmentStart, edge) / denominator;
    const float alongEdge = Cross(edgeStart - segmentStart, segmentDirection) / denominator;
    const bool crosses = alongSegment >= 0.f && alongSegment <= 1.f && alongEdge >= 0.f && alongEdge <= 1.f;
    return crosses ? alongEdge : -1.f;
}

bool DoesAnchorCreateDegenerateEdges(Vector2 anchor, PointSpan newPoints) {
    if (newPoints.size() < 2) {
        return false;
    }
    if (AreCoincident(anchor, newPoints.front()) || AreCoincident(anchor, newPoints.back())) {
        return true;
    }
    const Vector2 a = anchor - newPoints.front();
    const Vector2 b = anchor - newPoints.back();
    const float alignment = Dot(a, b);
    // Compares squares to avoid a root. Squaring loses the sign, so the first test rules out ends
    // on opposite sides of the anchor. Offsets (10, 0) and (10, 0.5) are under three degrees apart
    // and count as degenerate; (10, 0) and (10, 1) do not.
    return alignment > 0.f && alignment * alignment >= SqrMagnitude(a) * DegenerateAnchorCosineSq * SqrMagnitude(b);
}

// Tests the base against each piece of the path. A mere touch is enough, and a path of fewer than
// two points has no piece to test.
bool DoesBaseCreateDegenerateEdges(Vector2 baseStart, Vector2 baseEnd, PointSpan newPoints) {
    for (std::size_t i = 1; i < newPoints.size(); ++i) {
        if (TryGetSegmentIntersection(baseStart, baseEnd - baseStart, newPoints[i - 1], newPoints[i]) >= 0.f) {
            return true;
        }
    }
    return false;
}

} // namespace Corvel::ZoneUtils
