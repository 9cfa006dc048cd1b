#include "online/simulation/zones/ZoneCommit.h"

#include "online/simulation/Frame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/geometry/BoundarySnapper.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"

namespace Corvel::Simulation {
namespace ZoneUtils {
namespace {

using LockstepClipper::FixedVector2ToPoints64;
using LockstepClipper::Points64ToFixedVector2;

constexpr Fixed ArenaOverflowAmount = 1.1_fx;
constexpr Fixed WallVertexSnapDistance = 0.05_fx;
constexpr Fixed WallVertexMaxDistance = 0.85_fx;

PointList FilterDuplicatePoints(PointSpan points) {
    PointList filtered;
    for (const FixedVector2 point : points) {
        if (filtered.empty() || DistanceSquared(filtered.back(), point) > 0) {
            filtered.push_back(point);
        }
    }
    while (filtered.size() > 3 && DistanceSquared(filtered.back(), filtered.front()) == 0) {
        filtered.pop_back();
    }
    return filtered;
}

/// Whether the arena parts the outline only where its pieces meet on the wall: at a point, or along a strip of no
/// width, as where a rival's zone reaches the wall across this one. Whole lobes lying beyond the wall do not count.
bool IsPinchedAtArenaWall(PathView64 outline, const ArenaConfig& arena) {
    const Paths64 pieces = LockstepClipper::ClipAll(outline, FixedVector2ToPoints64(arena.Points()),
                                                    ClipType::Intersection, /*simplify=*/false);
    Lockstep::Int128 inside = 0;
    for (const Path64& piece : pieces) {
        inside += LockstepClipper::SignedArea2(piece);
    }
    Lockstep::Int128 whole = LockstepClipper::SignedArea2(outline);
    whole = whole < 0 ? -whole : whole;
    return !pieces.empty() && !LockstepClipper::IsSignificantArea2(whole - inside);
}

/// Brings the points beyond the wall, and those on it, onto the wall: the outline keeps its one path, pinch and all,
/// and covers the floor up to the wall.
PointList LayOnArenaWall(PointList points, const ArenaConfig& arena) {
    for (FixedVector2& point : points) {
        if (!arena.Contains(point) || arena.IsNearWall(point, arena.OverflowThreshold)) {
            point = arena.SnapToBoundary(point);
        }
    }
    return points;
}

/// The largest piece of the outline that lies on the floor; none when nothing of any size does.
PointList LargestPieceOnFloor(PathView64 outline, const ArenaConfig& arena) {
    Paths64 pieces = LockstepClipper::ClipAll(outline, FixedVector2ToPoints64(arena.Points()), ClipType::Intersection,
                                              /*simplify=*/true);
    Path64 largest = LockstepClipper::LargestOuterPath(std::move(pieces));
    return LockstepClipper::IsSignificant(largest) ? Points64ToFixedVector2(largest) : PointList();
}

/// Pushes the points on the wall beyond it and cuts the outline back, so that no strip of floor is left along the wall.
/// An outline that the arena parts is a zone kept whole, or a created area cut down to its largest piece.
PointList CoverArenaBorder(const Frame& frame, Entity zone, Path64 outline, bool isCreated) {
    const ArenaConfig& arena = frame.Arena();
    PointList points = Points64ToFixedVector2(outline);
    bool isAllInside = arena.IsConvex() || arena.IsRegionFullyInside(CalculatePolygonBounds(points));
    for (FixedVector2& point : points) {
        const auto pushed = arena.TryOverflowBorderPoint(point, ArenaOverflowAmount);
        isAllInside = isAllInside && !pushed && arena.Contains(point);
        point = pushed.value_or(point);
    }
    if (isAllInside) {
        return points;
    }
    if (Path64 overflowed = FixedVector2ToPoints64(points); ClampZonePointsToArena(overflowed, arena)) {
        return Points64ToFixedVector2(overflowed);
    }
    if (ClampZonePointsToArena(outline, arena)) {
        return Points64ToFixedVector2(outline);
    }
    // Only the views show a created area, and the part of a ribbon along the wall that lies beyond it is no ground.
    if (isCreated) {
        return LargestPieceOnFloor(outline, arena);
    }
    if (IsPinchedAtArenaWall(outline, arena)) {
        return LayOnArenaWall(Points64ToFixedVector2(outline), arena);
    }
    SimulationLog::Warning("[ZoneUtils] Tick {}: arena clamp split zone {} even before overflow ({} pts); keeping "
                           "unclamped polygon.",
                           frame.Number(), zone, outline.size());
    return Points64ToFixedVector2(outline);
}

bool TrySnapWallPointsToArenaVertices(PointList& points, const ArenaConfig& arena) {
    if (arena.IsRegionFullyInside(CalculatePolygonBounds(points))) {
        return true;
    }
    PointList snapped = points;
    for (FixedVector2& point : snapped) {
        point =
            arena.TrySnapToNearestBoundaryVertex(point, WallVertexSnapDistance, WallVertexMaxDistance).value_or(point);
    }
    if (!AreZonePointsValid(FilterDuplicatePoints(snapped))) {
        return false;
    }
    points = std::move(snapped);
    return true;
}

/// A created area that is a hair, or a strip no wider than the wall's reach for its vertices, which snapping would lay
/// onto the wall: no ground of its own.
bool IsSliverOnArenaWall(PointSpan created, const ArenaConfig& arena) {
    Lockstep::Int128 area2 = LockstepClipper::SignedArea2(FixedVector2ToPoints64(created));
    area2 = area2 < 0 ? -area2 : area2;
    return !LockstepClipper::IsSignificantArea2(area2) || std::ranges::all_of(created, [&arena](FixedVector2 point) {
        return arena.IsNearWall(point, WallVertexSnapDistance);
    });
}

void FitCreatedPoints(const Frame& frame, Entity zone, PointList& created) {
    if (!AreZonePointsValid(created)) {
        return;
    }
    created = CoverArenaBorder(frame, zone, FixedVector2ToPoints64(created), /*isCreated=*/true);
    if (!AreZonePointsValid(created)) {
        created.clear();
        return;
    }
    if (TrySnapWallPointsToArenaVertices(created, frame.Arena())) {
        return;
    }
    if (IsSliverOnArenaWall(created, frame.Arena())) {
        created.clear();
        return;
    }
    SimulationLog::Warning("[SetZonePoints] Tick {}, zone {}: snapping to arena vertices would collapse the "
                           "created-area delta. Keeping unsnapped points.",
                           frame.Number(), zone);
}

PointList FitOutline(const Frame& frame, Entity zone, const ZoneChange& change) {
    PointList points = CoverArenaBorder(frame, zone, change.Outline, /*isCreated=*/false);
    if (!change.SnapTo.empty()) {
        const BoundarySnapper snapper(change.SnapTo);
        for (FixedVector2& point : points) {
            point = snapper.Snap(point);
        }
    }
    if (!TrySnapWallPointsToArenaVertices(points, frame.Arena())) {
        SimulationLog::Warning("[SetZonePoints] Tick {}, zone {}: snapping to arena vertices would collapse the zone. "
                               "Keeping unsnapped points.",
                               frame.Number(), zone);
    }
    return FilterDuplicatePoints(points);
}

void NotifyZoneChanged(Frame& frame, Entity zone, const ZoneChange& change) {
    frame.Emit(EventOnZoneChanged{zone, change.CreatedPoints, change.TrailPoints, change.IsIncreased});
    frame.Set<ZoneUpdated>(zone);
    if (!change.SignalsGrowth) {
        return;
    }
    if (!change.IsIncreased) {
        frame.Raise(&System::OnZoneDecreased, zone);
        return;
    }
    const bool isGrowthKnown = change.IsCreatedComplete && AreZonePointsValid(change.CreatedPoints);
    const FixedBounds2 growth =
        isGrowthKnown ? CalculatePolygonBounds(change.CreatedPoints) : frame.Get<Zone>(zone).Bounds;
    frame.Raise(&System::OnZoneGrown, zone, change.Capturer, growth);
}

} // namespace

bool SetZonePoints(Frame& frame, Entity zone, ZoneChange& change) {
    PathsGrid& zones = frame.EditZonesGrid();
    PointList points = change.Outline.size() > 2 ? FitOutline(frame, zone, change) : PointList();
    if (!AreZonePointsValid(points)) {
        SimulationLog::Warning("[SetZonePoints] Tick {}, zone {}: We need at least 3 points to form a zone polygon",
                               frame.Number(), zone);
        return false;
    }
    FitCreatedPoints(frame, zone, change.CreatedPoints);
    zones.AddPoints(zone, std::move(points));
    frame.Get<Zone>(zone).Bounds = CalculatePolygonBounds(zones.GetPoints(zone));
    NotifyZoneChanged(frame, zone, change);
    return true;
}

bool SetZonePointsAndArea(Frame& frame, Entity zone, ZoneChange change) {
    const bool isCommitted = SetZonePoints(frame, zone, change);
    RecalculateZoneArea(frame, zone);
    return isCommitted;
}

Entity CreateZone(Frame& frame, PlayerEntityLink owner, std::optional<int> teamId, PointSpan outline) {
    const Entity zone = frame.Prototypes().Zone(frame);
    frame.Set(zone, owner);
    frame.Set(zone, Zone{CalculatePolygonBounds(outline)});
    frame.Set(zone, ZoneArea{CalculatePolygonArea(outline)});
    if (teamId) {
        frame.Set(zone, ZoneTeam{*teamId});
    }
    frame.EditZonesGrid().AddPath(zone);
    return zone;
}

bool ClampZonePointsToArena(Path64& outline, const ArenaConfig& arena) {
    if (arena.IsRegionFullyInside(CalculatePolygonBounds(Points64ToFixedVector2(outline)))) {
        return true;
    }
    Paths64 pieces = LockstepClipper::ClipAll(outline, FixedVector2ToPoints64(arena.Points()), ClipType::Intersection,
                                              /*simplify=*/true);
    // Slivers and pinched-off holes are the clipper's doing, and no sign that the arena splits the zone.
    if (pieces.empty() || LockstepClipper::CountSignificant(pieces) > 1) {
        return false;
    }
    Path64 largest = LockstepClipper::LargestOuterPath(std::move(pieces));
    if (largest.empty()) {
        return false;
    }
    outline = std::move(largest);
    return true;
}

void SplitPiecesAtArenaWall(Paths64& pieces, const ArenaConfig& arena) {
    const Path64 wall = FixedVector2ToPoints64(arena.Points());
    Paths64 split;
    for (Path64& piece : pieces) {
        const bool isInside = arena.IsRegionFullyInside(CalculatePolygonBounds(Points64ToFixedVector2(piece)));
        Paths64 parts = isInside || !LockstepClipper::IsSignificant(piece)
                            ? Paths64()
                            : LockstepClipper::ClipAll(piece, wall, ClipType::Intersection, /*simplify=*/true);
        if (LockstepClipper::CountSignificant(parts) < 2) {
            split.push_back(std::move(piece));
            continue;
        }
        std::ranges::copy_if(std::move(parts), std::back_inserter(split), LockstepClipper::IsSignificant);
    }
    pieces = std::move(split);
}

void RecalculateZoneArea(Frame& frame, Entity zone) {
    const auto* area = frame.TryGet<ZoneArea>(zone);
    if (area && area->Value != CalculatePolygonArea(frame.ZonesGrid().GetPoints(zone))) {
        UpdateZoneArea(frame, zone);
    }
}

void UpdateZoneArea(Frame& frame, Entity zone) {
    const Fixed area = CalculatePolygonArea(frame.ZonesGrid().GetPoints(zone));
    const Fixed previous = std::exchange(frame.Get<ZoneArea>(zone).Value, area);
    frame.Emit(EventOnZoneAreaChanged{zone, GetZonePercentage(frame, area - previous)});
}

Fixed GetZonePercentage(const Frame& frame, Fixed area) {
    return area / frame.Arena().Area() * 100;
}

Fixed GetZoneArea(const Frame& frame, Fixed percentage) {
    return frame.Arena().Area() * percentage / 100;
}

void ClearUpdatedFlags(Frame& frame) {
    for (const Entity entity : frame.Filter<ZoneUpdated>()) {
        frame.Remove<ZoneUpdated>(entity);
    }
}

} // namespace ZoneUtils

void CleanupZoneDirtyFlagSystem::Update(Frame& frame) {
    ZoneUtils::ClearUpdatedFlags(frame);
}

void UpdateZoneAreaSystem::Update(Frame& frame) {
    for (const Entity zone : frame.Filter<Zone, ZoneArea, ZoneUpdated>()) {
        Require(frame.ZonesGrid().ContainsPath(zone), "Path does not exist in PathsGrid.");
        ZoneUtils::UpdateZoneArea(frame, zone);
    }
}

} // namespace Corvel::Simulation
