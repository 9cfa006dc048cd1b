#pragma once

#include "engine/math/Polygon.h"

#include <optional>
#include <vector>

namespace Corvel::BotPathGenerator {

/// What a loop of expansion should be like. Angles are in degrees.
struct ExpansionRequest {
    PointSpan Zone;
    PointSpan Arena;
    Vector2 BotPosition{};
    /// Lets the loop pass through the zone from the first attempt on.
    bool RelaxExpansion = false;
    Vector2Int Turns{};
    Vector2 TotalDistance{};
    float TurnAngleRange = 0.f;
    float ExitAngleRandomness = 15.f;
    /// Not to be crossed.
    PointSpan AvoidedTrail{};
    int MaxAttempts = 10;
};

/// A way out of the zone near the bot, round a few corners and back in. If no attempt is free of crossings, the last
/// one stands. False when the zone or the arena has no outline.
bool GenerateExpansionPath(const ExpansionRequest& request, std::vector<Vector2>& path);

/// Of many points, only the nearest of a random sample.
std::optional<std::size_t> FindClosestPointIndex(Vector2 target, PointSpan points);
/// The mean of the points.
Vector2 GetCentroid(PointSpan points);
/// Moves a point that lies outside onto a nearby vertex. Without an outline it stays.
Vector2 ClampInsidePlayground(PointSpan playground, Vector2 point);
/// The centroid when chance finds nothing.
Vector2 GetRandomPointInsideZone(PointSpan zone);

/// Touching counts.
bool DoSegmentsIntersect(Vector2 p1, Vector2 q1, Vector2 p2, Vector2 q2);
bool IsPathIntersectingTrail(PointSpan path, PointSpan trail);
/// The first and the last segment may meet, as they do where a loop closes.
bool IsPathSelfIntersecting(PointSpan path);

} // namespace Corvel::BotPathGenerator
