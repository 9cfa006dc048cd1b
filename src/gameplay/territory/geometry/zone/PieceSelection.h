#pragma once

#include "engine/math/Polygon.h"

#include <optional>
#include <vector>

namespace Corvel {

/// What decides which piece of a cut zone its owner keeps.
struct ZonePieceSelectionData {
    Vector2 PlayerPosition{};
    bool HasActiveTrail = false;
    Vector2 TrailStart{};
    bool IsPumping = false;
};

/// What the result of taking over another's territory must still hold.
struct TerritoryTakeoverData {
    Vector2 PlayerPosition{};
    PointSpan PreviousZonePoints;
    /// The area of an outline known to hold the previous zone and every candidate, where there is one.
    std::optional<double> EnclosingArea;
};

} // namespace Corvel

/// Choosing one piece among the paths of a clip. A choice is an index into them, or -1 when no piece will do.
namespace Corvel::ZoneUtils {

using Solutions = std::span<const std::vector<Vector2>>;

/// The piece that the owner's trail starts from, else the one it stands in, else the nearest.
int SelectSurvivingZonePiece(Solutions solutions, const ZonePieceSelectionData& data);
int SelectByNearestAnchor(Solutions solutions, Vector2 anchor);
int SelectSolutionContainingPoint(Solutions solutions, Vector2 point);
/// Neither a hole nor a crumb.
bool IsSelectableOuterSolution(PointSpan piece);

/// The largest valid piece.
int SelectTakeoverPiece(Solutions solutions, const TerritoryTakeoverData& data);
bool IsTakeoverResultValid(PointSpan candidate, const TerritoryTakeoverData& data);
/// Inside the polygon, or within a unit of it.
bool IsPointAttachedTo(PointSpan polygon, Vector2 point);
/// Whether the candidate covers at least half of the territory.
bool KeepsTerritory(PointSpan candidate, PointSpan territory);

/// Whether a cut took so little that it counts as none.
bool IsAreaLossBelowMinimum(PointSpan subject, Solutions solutions);

/// Whether the ground that two outlines share is so thin that a cut of the one by the other would take nothing of it:
/// a neighbour that only meets the zone along their border. Only what lies inside both their boxes is clipped.
bool SharesTooLittleToCut(PointSpan zone, PointSpan cutter);

} // namespace Corvel::ZoneUtils
