/*
 * Builds a random path that leaves a zone near the bot, turns a few times and ends inside the
 * zone. GenerateExpansionPath fixes the exit and the outward direction once, then lets
 * TryBuildLoop draw loops until one crosses neither the avoided trail nor itself. Each attempt
 * overwrites the caller's path. Nothing is kept between calls, but the draws come from Random, so
 * equal requests can give different paths.
 */
#include "gameplay/bots/brains/BotPathGenerator.h"

#include "engine/math/Random.h"
#include "engine/math/Rect.h"
#include "engine/math/Segment.h"
#include "utils/extensions/Vectors.h"

#include <numeric>

namespace Corvel::BotPathGenerator {
namespace {

constexpr std::size_t SampleCount = 30;
constexpr int InsideZoneTries = 30;
constexpr double CollinearTolerance = 1e-4;
constexpr float ExitOffset = 0.1f;
/// How far a corner inside the zone is drawn toward its centre.
constexpr float InsideZonePull = 0.3f;
constexpr float ReboundAngleRange = 45.f;

int GetOrientation(Vector2 p, Vector2 q, Vector2 r) {
    const double value = Orientation(p, q, r);
    // Values this close to zero count as one line, so rounding does not put a collinear point on a
    // side.
    if (std::abs(value) < CollinearTolerance) {
        return 0;
    }
    return value > 0.0 ? 1 : -1;
}

bool IsOnSegment(Vector2 p, Vector2 q, Vector2 r) {
    // Tests only the bounding box, so the points must already be known to be collinear: (1, 0)
    // passes for the segment from (0, 0) to (2, 2) without lying on it.
    return q == glm::clamp(q, glm::min(p, r), glm::max(p, r));
}

Vector2 TurnedAtRandom(Vector2 direction, float range) {
    return Normalized(Rotated(direction, Random::Range(-range, range)));
}

Vector2 OutwardNormal(PointSpan zone, std::size_t index) {
    const std::size_t count = zone.size();
    // Takes the direction between the two neighbours. Adding count first keeps the unsigned index
    // from wrapping: index 0 of 5 points uses 1 and 4.
    const Vector2 normal = Perpendicular(Normalized(zone[(index + 1) % count] - zone[(index + count - 1) % count]));
    // By the winding, since the centroid of a hooked zone may lie on the outer side.
    return PolygonSignedArea(zone) > 0.0 ? -normal : normal;
}

/// False when it ran into the zone and was given up.
bool TryBuildLoop(const ExpansionRequest& request, Vector2 exit, Vector2 outward, bool relax,
                  std::vector<Vector2>& path) {
    Vector2 direction = TurnedAtRandom(outward, request.ExitAngleRandomness);
    const int turns = std::max(0, Vectors::RandomBetweenInclusive(request.Turns));
    // One share is set aside for the way back, whose real length depends on the point drawn in the
    // zone. A total of 30 with two turns gives steps of 10.
    const float step = Vectors::RandomBetween(request.TotalDistance) / static_cast<float>(turns + 1);

    Vector2 current = ClampInsidePlayground(request.Arena, exit + direction * ExitOffset);
    path.assign(1, current);
    for (int turn = 0; turn < turns; ++turn) {
        current += direction * step;
        if (PolygonContains(request.Zone, current)) {
            if (!relax) {
                return false;
            }
            current = Lerp(current, GetCentroid(request.Zone), InsideZonePull);
        }
        if (PolygonContains(request.Arena, current)) {
            direction = TurnedAtRandom(direction, request.TurnAngleRange);
        } else {
            current = ClampInsidePlayground(request.Arena, current);
            // The old direction led out of the arena, so the next step heads for the middle of its
            // box, give or take 45 degrees.
            direction = TurnedAtRandom(Rect::Around(request.Arena).Center() - current, ReboundAngleRange);
        }
        path.push_back(current);
    }
    path.push_back(GetRandomPointInsideZone(request.Zone));
    return true;
}

} // namespace

bool GenerateExpansionPath(const ExpansionRequest& request, std::vector<Vector2>& path) {
    if (request.Zone.size() < 3 || request.Arena.size() < 3) {
        return false;
    }
    // Needs no check, since three or more points always yield an index.
    const std::size_t exit = *FindClosestPointIndex(request.BotPosition, request.Zone);
    const Vector2 outward = OutwardNormal(request.Zone, exit);
    for (int attempt = 0; attempt < request.MaxAttempts; ++attempt) {
        // Of 10 attempts, 0 to 4 are strict and 5 to 9 relaxed. The last is always relaxed, so it
        // runs to its end and leaves a whole loop in path.
        const bool relax = request.RelaxExpansion || attempt >= request.MaxAttempts / 2;
        if (TryBuildLoop(request, request.Zone[exit], outward, relax, path) &&
            !IsPathIntersectingTrail(path, request.AvoidedTrail) && !IsPathSelfIntersecting(path)) {
            break;
        }
    }
    return true;
}

std::optional<std::size_t> FindClosestPointIndex(Vector2 target, PointSpan points) {
    const bool isSampled = points.size() > SampleCount;
    std::optional<std::size_t> closest;
    for (std::size_t i = 0; i < std::min(points.size(), SampleCount); ++i) {
        // Above 30 points this makes 30 draws that may repeat, so two calls with the same input
        // can differ.
        const std::size_t index =
            isSampled ? static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size()))) : i;
        if (!closest || SqrDistance(points[index], target) < SqrDistance(points[*closest], target)) {
            closest = index;
        }
    }
    return closest;
}

Vector2 GetCentroid(PointSpan points) {
    const Vector2 sum = std::accumulate(points.begin(), points.end(), Vector2{});
    return points.empty() ? sum : sum / static_cast<float>(points.size());
}

Vector2 ClampInsidePlayground(PointSpan playground, Vector2 point) {
    if (playground.size() < 3 || PolygonContains(playground, point)) {
        return point;
    }
    const Rect box = Rect::Around(playground);
    return playground[*FindClosestPointIndex(glm::clamp(point, box.Min(), box.Max()), playground)];
}

Vector2 GetRandomPointInsideZone(PointSpan zone) {
    const Rect box = Rect::Around(zone);
    for (int i = 0; i < InsideZoneTries; ++i) {
        const Vector2 point{Random::Range(box.x, box.XMax()), Random::Range(box.y, box.YMax())};
        if (PolygonContains(zone, point)) {
            return point;
        }
    }
    // The mean of a hooked zone's points may itself lie outside the zone.
    return GetCentroid(zone);
}

bool DoSegmentsIntersect(Vector2 p1, Vector2 q1, Vector2 p2, Vector2 q2) {
    const int o1 = GetOrientation(p1, q1, p2);
    const int o2 = GetOrientation(p1, q1, q2);
    const int o3 = GetOrientation(p2, q2, p1);
    const int o4 = GetOrientation(p2, q2, q1);
    // The first test finds segments whose ends lie on different sides of each other. The rest
    // catch collinear overlaps: for (0, 0) to (2, 0) and (1, 0) to (3, 0) all four orientations
    // are 0, and (1, 0) on the first segment decides.
    return (o1 != o2 && o3 != o4) || (o1 == 0 && IsOnSegment(p1, p2, q1)) || (o2 == 0 && IsOnSegment(p1, q2, q1)) ||
           (o3 == 0 && IsOnSegment(p2, p1, q2)) || (o4 == 0 && IsOnSegment(p2, q1, q2));
}

bool IsPathIntersectingTrail(PointSpan path, PointSpan trail) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        for (std::size_t j = 1; j < trail.size(); ++j) {
            if (DoSegmentsIntersect(path[i - 1], path[i], trail[j - 1], trail[j])) {
                return true;
            }
        }
    }
    return false;
}

bool IsPathSelfIntersecting(PointSpan path) {
    for (std::size_t i = 0; i + 3 < path.size(); ++i) {
        // Skips the next segment, which shares a point with this one and would count as touching.
        // With five points, the first segment is tested against the third only, and the second
        // against the fourth.
        const PointSpan later = path.subspan(i + 2);
        if (IsPathIntersectingTrail(path.subspan(i, 2), i == 0 ? later.first(later.size() - 1) : later)) {
            return true;
        }
    }
    return false;
}

} // namespace Corvel::BotPathGenerator
