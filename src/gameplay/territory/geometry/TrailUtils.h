#pragma once

#include "engine/math/Polygon.h"

#include <vector>

/// The steps, in order, that turn a trail's centre line and its return edge into the closed outline of its ribbon.
namespace Corvel::TrailUtils {

/// Adds a point half a unit beyond each end.
void Extrapolate(std::vector<Vector2>& points);
/// Mirrors the centre line into the edge opposite the return edge.
void OffsetPoints(std::span<Vector2> points, PointSpan returnPoints);
/// Pulls the first or last few points of an edge onto the centre line, in a quarter circle.
void RoundTrailStart(std::span<Vector2> trail, PointSpan midTrail);
void RoundTrailEnd(std::span<Vector2> trail, PointSpan midTrail);
/// Appends the return edge backward, which closes the outline.
void CombinePoints(std::vector<Vector2>& points, PointSpan returnPoints);
/// Copies a ribbon with both caps pushed outward, so that it overlaps the zone that it joins.
void ExtendMergeTrailEndpoints(PointSpan trail, std::vector<Vector2>& output);

} // namespace Corvel::TrailUtils
