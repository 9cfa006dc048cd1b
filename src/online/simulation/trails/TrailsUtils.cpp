/*
 * Shapes trails into outlines and manages their life in the grid. A centerline is widened into a
 * closed ribbon, and sharp turns can get an extra point that rounds them. Ending a trail takes two
 * steps, the active state and then the stored path, and callers may do the first without the
 * second.
 */
#include "online/simulation/trails/TrailsUtils.h"

#include "online/simulation/model/EntityHelpers.h"

namespace Corvel::Simulation::TrailsUtils {
namespace {

using namespace EntityHelpers;

constexpr Fixed MidpointMinTurn = 20 * DegToRad;

/// The unit left normal at a point of a path: halfway between those of the segments that meet there.
FixedVector2 NormalAt(PointSpan path, std::size_t index) {
    // At either end of the path the missing segment counts as zero, so the normal there is that of
    // the one segment left.
    const FixedVector2 incoming = index > 0 ? DirectionTo(path[index - 1], path[index]) : FixedVector2{};
    const FixedVector2 outgoing = index + 1 < path.size() ? DirectionTo(path[index], path[index + 1]) : FixedVector2{};
    return (incoming + outgoing).Normalized().TurnedLeft();
}

} // namespace

std::optional<FixedVector2> TryGetTurnMidpoint(FixedVector2 a, FixedVector2 b, FixedVector2 c) {
    const Fixed turn = SignedAngle(b - a, c - b);
    if (Abs(turn) < MidpointMinTurn) {
        return std::nullopt;
    }
    const FixedVector2 outward = turn > 0 ? (c - b).TurnedRight() : (c - b).TurnedLeft();
    // The height of a circular arc over its chord, half the chord times the tangent of a quarter
    // of the turn. For (0, 0), (1, 0), (1, 1) the turn is 90 degrees, and the midpoint (1, 0.5)
    // moves out by about 0.207 to (1.207, 0.5). The outward vector keeps the length of the
    // segment, which scales the bulge.
    return Midpoint(b, c) + outward * (Tan(Abs(turn) / 4) * 0.5_fx);
}

PointList SolidifyCenterline(PointSpan centerline, PointSpan cap) {
    // A single point has no direction and so can't be widened; it is returned as it is.
    if (centerline.size() < 2) {
        return {centerline.begin(), centerline.end()};
    }
    PointList ribbon;
    PointList left;
    for (std::size_t index = 0; index < centerline.size(); ++index) {
        const FixedVector2 offset = NormalAt(centerline, index) * (TrailWidth / 2);
        ribbon.push_back(centerline[index] - offset);
        left.push_back(centerline[index] + offset);
    }
    ribbon.insert(ribbon.end(), cap.begin(), cap.end());
    // The left side is added backwards so that the outline runs round once without crossing
    // itself. For (0, 0) to (1, 0) it goes along the right side, over the cap at the far end, and
    // back along the left.
    ribbon.insert(ribbon.end(), left.rbegin(), left.rend());
    return ribbon;
}

PointList BuildClosedTrailPolygon(PointSpan points, const Transform2D& head) {
    PointList centerline;
    if (points.size() >= 2) {
        // Extends the ribbon backwards past the trail's first point, as the last point below
        // extends it ahead of the head.
        centerline.push_back(points[0] + DirectionTo(points[1], points[0]));
    }
    centerline.insert(centerline.end(), points.begin(), points.end());
    // A head that coincides with the last point is not added twice, since a segment without length
    // has no direction to take a normal from.
    if (centerline.empty() || DistanceSquared(centerline.back(), head.Position) > Tiny) {
        centerline.push_back(head.Position);
    }
    centerline.push_back(head.Position + head.Forward());
    return SolidifyCenterline(centerline);
}

// The visited zones are cleared even if the trail was not active, but the signal is raised only
// when the state was really removed. The path stays in the grid.
bool RemoveActiveTrail(Frame& frame, Entity trail) {
    if (auto* visits = frame.TryGet<VisitedZones>(trail)) {
        visits->List.clear();
    }
    if (!frame.Remove<ActiveTrail>(trail)) {
        return false;
    }
    frame.Raise(&System::OnActiveTrailRemoved, trail);
    return true;
}

void DropTrail(Frame& frame, Entity trail) {
    // Comes before the path is cleared, so whoever handles the removal signal can still read the
    // trail's points.
    RemoveActiveTrail(frame, trail);
    if (frame.TrailsGrid().ContainsPath(trail)) {
        frame.TrailsGrid().ClearPath(trail);
    }
}

void ReanchorTrail(Frame& frame, Entity player, PointList points) {
    const Entity trail = TrailOf(frame, player);
    if (auto* lastVerified = frame.TryGet<LastVerifiedTrailPoint>(player)) {
        // Has to be read before the points are moved into the grid below.
        lastVerified->Value = static_cast<int>(points.size());
    }
    frame.TrailsGrid().AddPoints(trail, std::move(points));
    frame.Set(trail, VisitedZones{});
    frame.Remove<EdgeSelfCollisionTolerance>(player);
}

// The anchor is the trail's first point, where it left the ground. There is none while the player
// isn't drawing, even if an old path is still stored.
std::optional<FixedVector2> TryGetAnchor(const Frame& frame, Entity player) {
    const PointSpan points = frame.TrailsGrid().GetPoints(TrailOf(frame, player));
    return IsDrawing(frame, player) && !points.empty() ? std::optional(points.front()) : std::nullopt;
}

bool HasTrailAndZone(const Frame& frame, Entity player) {
    // A player without the component gets default entities here instead of a failed lookup.
    const auto [trail, zone] = frame.GetOrDefault<PlayerOwnedEntities>(player);
    return IsLive(frame, trail) && IsLive(frame, zone) && frame.TrailsGrid().ContainsPath(trail) &&
           frame.ZonesGrid().ContainsPath(zone);
}

} // namespace Corvel::Simulation::TrailsUtils
