/*
 * Turns trails into territory in one of two ways. A trail marked MergingTrail becomes a ribbon
 * that is united with its owner's zone as one shape; a SolidifyTrailRequest instead adds what a
 * capped ribbon encloses together with the zone's outline. Both ways copy the old outline first,
 * measure the gain against that copy, and leave hits and storage to CommitCapture. Marks come off
 * whether or not a capture follows.
 */
#include "online/simulation/zones/CaptureSystems.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCapture.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

void MergeTrail(Frame& frame, Entity player, Entity trail, Entity zone) {
    Require(frame.ZonesGrid().ContainsPath(zone), "Path for zone entity does not exist.");
    Require(frame.TrailsGrid().ContainsPath(trail), "Path for trail entity does not exist.");
    ZoneChange change{.TrailPoints = frame.TrailsGrid().CopyPoints(trail), .Capturer = player};
    // Cleared after the copy above and before the length check, so a trail too short to capture is
    // used up as well.
    frame.TrailsGrid().ClearPath(trail);
    if (change.TrailPoints.size() < 2) {
        return;
    }
    const PointList previous = frame.ZonesGrid().CopyPoints(zone);
    const PointList ribbon = TrailsUtils::BuildClosedTrailPolygon(change.TrailPoints, frame.Get<Transform2D>(player));
    change.Outline = ZoneUtils::UnionKeepTeamChunks(frame, zone, previous, ribbon);
    // Measured before the pockets are filled, so the created points leave out what snapping to the
    // wall adds.
    ZoneUtils::RecoverAddedArea(previous, change);
    ZoneUtils::FillEdgePockets(change.Outline, frame.Arena());
    ZoneUtils::CommitCapture(frame, zone, std::move(change), ZoneUtils::IsPointInsideFast);
}

/// Most of a unit circle in front of the head, from the ribbon's right side to its left, for the player to stand in.
PointList BuildHeadArcCap(PointSpan trail) {
    constexpr int Steps = 16;
    constexpr Fixed InsideAngle = Pi / 3;
    constexpr Fixed AngleStep = (TwoPi - InsideAngle) / Steps;
    constexpr Fixed ForwardDist = 0.866_fx;

    const FixedVector2 heading = DirectionTo(trail[trail.size() - 2], trail.back());
    const FixedVector2 center = trail.back() + heading * ForwardDist;
    // With heading 0 and the tip at (0, 0), the centre is (0.866, 0). Step 0 would lie at 210
    // degrees, (0, -0.5), and step 16 at (0, 0.5): level with the tip, half a TrailWidth to either
    // side. The loop leaves both out and adds the 15 points between, 18.75 degrees apart.
    const Fixed start = heading.Angle() + Pi + InsideAngle / 2;
    PointList cap;
    for (int step = 1; step < Steps; ++step) {
        cap.push_back(center + FixedVector2::FromAngle(start + AngleStep * step));
    }
    return cap;
}

void CaptureRibbon(Frame& frame, Entity player, Entity zone, PointList trailPoints) {
    const PointList previous = frame.ZonesGrid().CopyPoints(zone);
    const PointList ribbon = TrailsUtils::SolidifyCenterline(trailPoints, BuildHeadArcCap(trailPoints));
    const PointList created = ZoneUtils::GetZoneCreatedPoints(previous, ribbon);
    if (created.empty()) {
        return;
    }
    ZoneChange change{.Outline = ZoneUtils::UnionKeepTeamChunks(frame, zone, previous, created),
                      .TrailPoints = std::move(trailPoints),
                      .Capturer = player};
    // A clamp that would split the outline leaves it as it was. It comes first so that the gain is
    // measured on the clamped shape.
    ZoneUtils::ClampZonePointsToArena(change.Outline, frame.Arena());
    ZoneUtils::RecoverAddedArea(previous, change);
    ZoneUtils::CommitCapture(frame, zone, std::move(change), ZoneUtils::ContainsPoint);
}

void Solidify(Frame& frame, Entity player) {
    const Entity trail = TrailOf(frame, player);
    const Entity zone = ZoneOf(frame, player);
    PointList trailPoints = frame.TrailsGrid().CopyPoints(trail);
    if (!TrailsUtils::HasTrailAndZone(frame, player) || !frame.Has<PlayerZoneInfo>(player) || trailPoints.size() < 2) {
        return;
    }
    // Removes the trail's points, which is why they were copied above.
    TrailsUtils::DropTrail(frame, trail);
    auto& info = frame.Get<PlayerZoneInfo>(player);
    info.InsideZone = zone;
    info.TouchingZones.Clear();
    info.PrevTouchingZones.Clear();

    CaptureRibbon(frame, player, zone, std::move(trailPoints));
    // The capture raises signals that other systems answer, so the zone is written again, through
    // a fresh lookup rather than through info.
    frame.Get<PlayerZoneInfo>(player).InsideZone = zone;
    frame.Emit(EventOnPlayerEnterZone{{player, zone}});
}

} // namespace

void MergeTrailSystem::Update(Frame& frame) {
    for (const Entity trail : frame.Filter<MergingTrail, PlayerEntityLink>()) {
        const Entity player = OwnerOf(frame, trail);
        if (const Entity zone = ZoneOf(frame, player); frame.Has<Zone>(zone)) {
            MergeTrail(frame, player, trail, zone);
        }
        frame.Remove<MergingTrail>(trail);
    }
}

void SolidifyTrailSystem::Update(Frame& frame) {
    if (frame.IsPredicted()) {
        return;
    }
    for (const Entity player : frame.Filter<SolidifyTrailRequest>()) {
        frame.Remove<SolidifyTrailRequest>(player);
        Solidify(frame, player);
    }
}

} // namespace Corvel::Simulation
