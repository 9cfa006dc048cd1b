/*
 * Works out what a capture gains and whom it catches, then stores it. Callers build a new outline
 * by union, and RecoverAddedArea compares it with the old one to find the created points, which
 * the later steps use for hits, growth and the capture event. CommitCapture comes last: it raises
 * the hits while the grid still holds the old outline, and stores the new one if the zone has
 * outlived them. Areas below MinJoinArea are answered as empty lists, which callers take as no
 * gain.
 */
#include "online/simulation/zones/ZoneCapture.h"

#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"

namespace Corvel::Simulation::ZoneUtils {
namespace {

using namespace EntityHelpers;
using LockstepClipper::Points64ToFixedVector2;

/// In a team battle, a victim must lie this far inside the created area.
constexpr Fixed EnclosureKillDepth = 0.5_fx;
/// A trail's visit is recorded a few points after it really crossed the outline.
constexpr int EntryLookBack = 5;
constexpr Fixed PocketThreshold = 1.5_fx;
constexpr Fixed OnEdgeTolerance = 0.03_fx;
constexpr std::size_t MaxPocketPoints = 10;

/// The points met on the way from one index to another, both included, going forward around the polygon.
PointList ForwardRun(PointSpan polygon, std::size_t from, std::size_t to) {
    // In a polygon of 5 points, going from 3 to 1 gives 3, 4, 0, 1. Equal indices give a single
    // point, not a full round.
    PointList run{polygon[from]};
    while (from != to) {
        from = (from + 1) % polygon.size();
        run.push_back(polygon[from]);
    }
    return run;
}

PointList Joined(PointSpan first, PointSpan second) {
    PointList joined(first.begin(), first.end());
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

PointSpan WithoutEnds(PointSpan points) {
    // Needs at least two points, or the unsigned size wraps around. The trail is checked for this,
    // and the runs join two different indices.
    return points.subspan(1, points.size() - 2);
}

/// Inserts the two points of the outline nearest to a trail's ends, a hair off it, and answers their indices.
std::pair<std::size_t, std::size_t> InsertTrailEnds(PointList& zone, PointSpan trail) {
    const OutlinePoint start = ClosestPointOnPolygonWithNormal(zone, trail.front());
    const OutlinePoint end = ClosestPointOnPolygonWithNormal(zone, trail.back());
    const auto insert = [&](const OutlinePoint& point, std::size_t index) {
        zone.insert(zone.begin() + static_cast<std::ptrdiff_t>(index), point.Point + point.Normal * Tiny);
        return index;
    };
    // Both indices were found on the untouched outline, so the lower one goes in first and the
    // other moves up by one. With start 2 and end 5, the points land at 2 and 6; with start 5 and
    // end 2, the end lands at 2 and the start at 6.
    if (end.InsertIndex < start.InsertIndex) {
        const std::size_t endIndex = insert(end, end.InsertIndex);
        return {insert(start, start.InsertIndex + 1), endIndex};
    }
    const std::size_t startIndex = insert(start, start.InsertIndex);
    return {startIndex, insert(end, end.InsertIndex + 1)};
}

/// The new area of one capture, and whom it catches.
class Enclosure {
public:
    // The area is a view of the change's created points, so the change must outlive this object
    // and keep them unaltered. The bounds are computed from that member, which must therefore stay
    // declared before them.
    Enclosure(Frame& frame, Entity zone, const ZoneChange& change, InsideTest isInside)
        : _frame(frame),
          _zone(zone),
          _capturer(change.Capturer),
          _area(change.CreatedPoints),
          _bounds(CalculatePolygonBounds(_area)),
          _isInside(isInside) {}

    void CheckPlayersInsideCreatedZone() {
        for (const Entity player : _frame.Filter<Transform2D, PlayerOwnedEntities>()) {
            if (IsInArena(_frame, player) && ZoneOf(_frame, player) != _zone &&
                Catches(player, PositionOf(_frame, player))) {
                _frame.Raise(&System::OnAddedZoneHit, _zone, _capturer, player);
            }
        }
    }

    void CheckTrailsInsideCreatedZone() {
        for (const Entity trail : _frame.Filter<PlayerEntityLink, VisitedZones, ActiveTrail>(Without<Destroyed>{})) {
            const Entity owner = OwnerOf(_frame, trail);
            if (std::ranges::any_of(StretchInZone(trail), [&](FixedVector2 point) { return Catches(owner, point); })) {
                _frame.Raise(&System::OnAddedZoneHit, _zone, _capturer, owner);
            }
        }
    }

private:
    bool Catches(Entity victim, FixedVector2 point) const {
        // The cheap bounds test comes first, and the walk along the outline for the depth comes
        // last.
        return _bounds.Contains(point) && _isInside(_area, point) && IsEnclosedDeepEnough(victim, point);
    }

    bool IsEnclosedDeepEnough(Entity victim, FixedVector2 point) const {
        // Distances are compared squared: 0.3 inside gives 0.09, below 0.25, and spares the
        // victim; 0.6 gives 0.36 and catches it.
        return !TeamUtils::TeamUnderRules(_frame, victim) ||
               DistanceSquaredToOutline(_area, point) >= Square(EnclosureKillDepth);
    }

    /// From the trail's first entry into the zone to its last exit.
    PointSpan StretchInZone(Entity trail) const {
        const PointSpan points = _frame.TrailsGrid().GetPoints(trail);
        const int lastIndex = static_cast<int>(points.size()) - 1;
        std::optional<int> entry;
        int exit = lastIndex;
        // Later exits overwrite earlier ones while the first entry is kept. With no exit on
        // record, the stretch runs to the end of the trail.
        for (const VisitedZoneInfo& visit : _frame.Get<VisitedZones>(trail).List) {
            if (visit.ZoneEntity == _zone && !visit.IsEnter) {
                exit = std::min(visit.TrailPointIndex, lastIndex);
            } else if (visit.ZoneEntity == _zone && !entry) {
                // Index 12 becomes 7, and index 3 becomes 0 rather than a negative number.
                entry = std::max(visit.TrailPointIndex, EntryLookBack) - EntryLookBack;
            }
        }
        // An empty trail has a last index of -1, so no entry can pass this test and the span stays
        // empty.
        return entry && *entry <= exit ? PointSpan(points.begin() + *entry, points.begin() + exit + 1) : PointSpan();
    }

    Frame& _frame;
    Entity _zone;
    Entity _capturer;
    PointSpan _area;
    FixedBounds2 _bounds;
    InsideTest _isInside;
};

void RaiseCaptureEvent(Frame& frame, Entity player, Entity zone, PointSpan created) {
    if (AreZonePointsValid(created) && TeamUtils::TeamUnderRules(frame, player)) {
        frame.Emit(EventOnPlayerCapturedArea{player, zone, GetZonePercentage(frame, CalculatePolygonArea(created))});
    }
}

enum class WallContact { Far, Near, OnEdge };

WallContact Classify(FixedVector2 point, const ArenaConfig& arena) {
    if (!arena.IsNearWall(point, PocketThreshold)) {
        return WallContact::Far;
    }
    if (arena.DistanceToBoundary(point) <= OnEdgeTolerance) {
        return WallContact::OnEdge;
    }
    // A point beyond the wall by more than the tolerance counts as Far, which ends a run instead
    // of joining a pocket.
    return arena.Contains(point) ? WallContact::Near : WallContact::Far;
}

/// How many near points follow an on-edge one before the next on-edge one; 0 when they are no pocket.
std::size_t PocketLengthAfter(std::span<const WallContact> contacts, std::size_t index) {
    // For OnEdge, Near, Near, OnEdge the answer at the first point is 2. Ten near points still
    // make a pocket; with eleven the loop runs out and answers 0, as it does when a Far point
    // breaks the run.
    for (std::size_t length = 0; contacts[index] == WallContact::OnEdge && length <= MaxPocketPoints; ++length) {
        const WallContact next = contacts[(index + length + 1) % contacts.size()];
        if (next != WallContact::Near) {
            return next == WallContact::OnEdge ? length : 0;
        }
    }
    return 0;
}

} // namespace

PointList GetZoneCreatedPoints(PointSpan zone, PointSpan trail) {
    if (trail.size() < 2 || !AreZonePointsValid(zone)) {
        return {};
    }
    PointList outline(zone.begin(), zone.end());
    // The captures and steals pass a ribbon here, whose first and last points both flank the start
    // of its centre line. The two inserted points then lie close together, and the ribbon bulges
    // out between them.
    const auto [start, end] = InsertTrailEnds(outline, trail);
    const PointSpan outward = WithoutEnds(trail);
    // The trail's own ends are left out, because the points inserted into the outline take their
    // place.
    const PointList homeward(outward.rbegin(), outward.rend());
    const PointList startToEnd = ForwardRun(outline, start, end);
    PointList endToStart = ForwardRun(outline, end, start);

    // The trail replaces one of the two runs between its ends: the one that leaves the larger zone.
    const bool keepsStartToEnd = CalculatePolygonArea(Joined(homeward, WithoutEnds(startToEnd))) >
                                 CalculatePolygonArea(Joined(outward, WithoutEnds(endToStart)));
    // Turned round to lead from start to end like the other run, so that the homeward points close
    // the loop in either case.
    std::ranges::reverse(endToStart);
    PointList created = Joined(keepsStartToEnd ? endToStart : startToEnd, homeward);
    return CalculatePolygonArea(created) < MinJoinArea ? PointList() : created;
}

Path64 UnionKeepTeamChunks(Frame& frame, Entity zone, PointSpan zonePoints, PointSpan added) {
    if (!TeamUtils::UsesTeamRules(frame) || !frame.Has<ZoneTeam>(zone)) {
        return LockstepClipper::Union(zonePoints, added);
    }
    Paths64 pieces = LockstepClipper::ClipAll(zonePoints, added, ClipType::Union, /*simplify=*/true);
    const auto kept = LockstepClipper::LargestOuterIndex(pieces);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index != kept && LockstepClipper::IsSignificant(pieces[index])) {
            // The new zone has an empty path at first, and the call below fills it. The points are
            // converted here, before that call moves the piece away.
            const Entity chunk = CreateZone(frame, frame.GetOrDefault<PlayerEntityLink>(zone),
                                            frame.Get<ZoneTeam>(zone).TeamId, Points64ToFixedVector2(pieces[index]));
            SetZonePointsAndArea(frame, chunk, {.Outline = std::move(pieces[index])});
        }
    }
    // Without an outer piece the answer is an empty path, which SetZonePoints refuses, so the zone
    // keeps its old outline.
    return kept ? std::move(pieces[*kept]) : Path64();
}

void RecoverAddedArea(PointSpan previous, ZoneChange& change) {
    Paths64 lobes = LockstepClipper::ClipAll(change.Outline, LockstepClipper::FixedVector2ToPoints64(previous),
                                             ClipType::Difference, /*simplify=*/false);
    // With gains of 5 and 2 in separate places, just the 5 becomes the created points. The flag
    // then makes SetZonePoints signal the whole zone's bounds as the growth, so that neighbours of
    // the smaller gain are looked at too.
    change.IsCreatedComplete = LockstepClipper::CountSignificant(lobes) < 2;
    change.CreatedPoints = Points64ToFixedVector2(LockstepClipper::LargestOuterPath(std::move(lobes)));
    if (CalculatePolygonArea(change.CreatedPoints) < MinJoinArea) {
        change.CreatedPoints.clear();
    }
}

void FillEdgePockets(Path64& outline, const ArenaConfig& arena) {
    if (outline.size() < 4) {
        return;
    }
    PointList points = Points64ToFixedVector2(outline);
    std::vector<WallContact> contacts;
    for (const FixedVector2 point : points) {
        contacts.push_back(Classify(point, arena));
    }
    for (std::size_t index = 0; index < points.size(); ++index) {
        // The contacts are those from before any move, so a snapped point does not begin a pocket
        // of its own. Runs wrap around: at index 8 of 10 points, a length of 3 moves points 1, 0
        // and 9.
        for (std::size_t step = PocketLengthAfter(contacts, index); step > 0; --step) {
            FixedVector2& point = points[(index + step) % points.size()];
            point = arena.SnapToBoundary(point);
        }
    }
    outline = LockstepClipper::FixedVector2ToPoints64(points);
}

void CommitCapture(Frame& frame, Entity zone, ZoneChange change, InsideTest isInside) {
    if (AreZonePointsValid(change.CreatedPoints)) {
        Enclosure enclosure(frame, zone, change, isInside);
        enclosure.CheckPlayersInsideCreatedZone();
        enclosure.CheckTrailsInsideCreatedZone();
    }
    // The hits above can end the capturer's own zone, hence the check. SetZonePoints also trims
    // the created points to the arena, or clears them, so the event reports the trimmed area and
    // is left out when nothing valid remains.
    if (IsLive(frame, zone) && SetZonePoints(frame, zone, change)) {
        RaiseCaptureEvent(frame, change.Capturer, zone, change.CreatedPoints);
    }
}

} // namespace Corvel::Simulation::ZoneUtils
