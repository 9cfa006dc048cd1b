/*
 * Hands the ground of a request's target to its new owner. The victim's outline and its trail up
 * to the cut are joined into one stolen area, which is snapped to the owner's outline, united with
 * it and stored as the owner's zone; players who now stand in that zone then enter it. The steal
 * is announced before the union is tried, so the event can go out although the owner's zone stays
 * as it was.
 */
#include "online/simulation/zones/StealZoneSystem.h"

#include "online/simulation/geometry/BoundarySnapper.h"
#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCapture.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

constexpr Fixed MinBridgeLength = 1;
// More than a half, so that a circle centred in the middle of the gap reaches past both of its
// ends.
constexpr Fixed BridgeRadiusFactor = 0.6_fx;
constexpr Fixed MaxBridgeRadius = 3;
constexpr int BridgePoints = 16;
constexpr std::size_t CoarseSamples = 32;

/// The victim's zone with its trail up to the cut.
PointList StolenArea(const Frame& frame, const StealZoneRequest& request, PointSpan victimOutline) {
    PointList centerline = frame.TrailsGrid().CopyPoints(TrailOf(frame, request.target));
    if (request.edgeIndex >= 0) {
        // Edge 2 keeps points 0 to 2, and the hit position then ends the line. The minimum keeps
        // resize from padding a shorter trail with made-up points. A negative index takes the
        // whole trail.
        centerline.resize(std::min(centerline.size(), static_cast<std::size_t>(request.edgeIndex) + 1));
        centerline.push_back(request.hitPosition);
    }
    if (centerline.empty()) {
        return {victimOutline.begin(), victimOutline.end()};
    }
    const PointList created =
        ZoneUtils::GetZoneCreatedPoints(victimOutline, TrailsUtils::SolidifyCenterline(centerline));
    return LockstepClipper::Points64ToFixedVector2(LockstepClipper::Union(victimOutline, created));
}

PointList AlignToOwnerBoundary(PointList points, PointSpan owner) {
    const BoundarySnapper snapper(owner);
    for (FixedVector2& point : points) {
        point = snapper.Snap(point);
    }
    return snapper.SplitEdgesAtContactPoints(points);
}

struct ZoneGap {
    FixedVector2 Middle;
    Fixed LengthSquared = Fixed::MaxValue();

    void Consider(FixedVector2 a, FixedVector2 b) {
        if (DistanceSquared(a, b) < LengthSquared) {
            *this = {Midpoint(a, b), DistanceSquared(a, b)};
        }
    }

    void Refine(PointSpan vertices, PointSpan outline) {
        const BoundarySnapper snapper(outline);
        for (const FixedVector2 vertex : vertices) {
            if (const auto closest = snapper.TryGetClosest(vertex, LengthSquared)) {
                Consider(vertex, *closest);
            }
        }
    }
};

ZoneGap FindClosestPointsBetweenZones(PointSpan a, PointSpan b) {
    ZoneGap gap;
    // An outline of 100 points is walked in steps of 100 / 32 + 1 = 4, which gives 25 samples.
    // This rough gap is the limit from which Refine starts.
    for (std::size_t first = 0; first < a.size(); first += a.size() / CoarseSamples + 1) {
        for (std::size_t second = 0; second < b.size(); second += b.size() / CoarseSamples + 1) {
            gap.Consider(a[first], b[second]);
        }
    }
    // Both directions are needed: the closest approach of two separate outlines touches a vertex
    // of at least one of them, and it may be either.
    gap.Refine(a, b);
    gap.Refine(b, a);
    return gap;
}

/// Empty when the zones are too far apart.
Path64 UnionZonesWithConnectingPatch(PointSpan a, PointSpan b) {
    const ZoneGap gap = FindClosestPointsBetweenZones(a, b);
    // A gap of 4 gives a radius of 2.4, which is 0.4 more than half the gap. A gap under 1 counts
    // as 1 and gives 0.6; gaps beyond about 5 are refused.
    const Fixed radius = Max(Sqrt(gap.LengthSquared), MinBridgeLength) * BridgeRadiusFactor;
    if (radius > MaxBridgeRadius) {
        return {};
    }
    return LockstepClipper::Union(a, ZoneUtils::GetPointsOnCircle(radius, BridgePoints, gap.Middle), b);
}

Path64 Unite(PointSpan stolen, PointSpan owner) {
    Paths64 pieces = LockstepClipper::ClipAll(stolen, owner, ClipType::Union, /*simplify=*/true);
    // Two pieces of some size mean that the zones do not touch, so the union is done again with a
    // patch between them.
    if (LockstepClipper::CountSignificant(pieces) >= 2) {
        return UnionZonesWithConnectingPatch(stolen, owner);
    }
    return LockstepClipper::LargestOuterPath(std::move(pieces));
}

void ReEnterPlayersInExpandedZone(Frame& frame, Entity zone) {
    for (const Entity player : frame.Filter<PlayerZoneInfo, Transform2D, ActiveState>()) {
        const FixedVector2 position = PositionOf(frame, player);
        if (!frame.Get<PlayerZoneInfo>(player).InsideZone && ZoneOf(frame, player) != zone &&
            frame.Get<Zone>(zone).Bounds.Contains(position) &&
            ZoneUtils::IsPointInsideFast(frame.ZonesGrid().GetPoints(zone), position)) {
            ZoneUtils::NotifyPlayerEnteredZone(frame, player, zone);
        }
    }
}

void Steal(Frame& frame, const StealZoneRequest& request) {
    const Entity zone = ZoneOf(frame, request.new_owner);
    // Copied, because it is still the snapping target while SetZonePoints replaces the path. The
    // victim's outline is used for the last time before that edit.
    const PointList own = frame.ZonesGrid().CopyPoints(zone);
    const PointSpan victimOutline = frame.ZonesGrid().GetPoints(ZoneOf(frame, request.target));
    if (!IsLive(frame, zone) || !ZoneUtils::AreZonePointsValid(own) || !ZoneUtils::AreZonePointsValid(victimOutline)) {
        return;
    }
    const PointList stolen = StolenArea(frame, request, victimOutline);
    frame.Emit(EventOnZoneStolen{zone, request.target, stolen});

    // No created points are given, so growth that SetZonePoints signals covers the whole bounds of
    // the zone.
    ZoneChange change{
        .Outline = Unite(AlignToOwnerBoundary(stolen, own), own), .SnapTo = own, .Capturer = request.new_owner};
    if (change.Outline.empty()) {
        SimulationLog::Warning("[Frame:{}] Steal union failed; owner zone kept unchanged. Owner: {}, Enemy: {}",
                               frame.Number(), request.new_owner, request.target);
    } else if (ZoneUtils::SetZonePoints(frame, zone, change)) {
        ZoneUtils::UpdateZoneArea(frame, zone);
        ReEnterPlayersInExpandedZone(frame, zone);
    }
}

} // namespace

void StealZoneSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    // A steal can kill in turn, and that victim's zone is gone by the next frame.
    while (const Entity request = frame.Filter<StealZoneRequest>(Without<Destroyed>{}).First()) {
        // Marked before the work, so that the next query passes over it and the loop can end,
        // whatever Steal does with it.
        frame.Set<Destroyed>(request);
        Steal(frame, frame.GetOrDefault<StealZoneRequest>(request));
    }
}

} // namespace Corvel::Simulation
