/*
 * Joins a grown zone with the team zones that form one piece with it. The outlines are gathered
 * into a single change while the other zones are absorbed one by one, and one commit then writes
 * the result. Only after that commit are the owners' trails compared with the new ground.
 */
#include "online/simulation/teams/TeamZoneMergeSystem.h"

#include "online/simulation/geometry/LockstepClipper.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/simulation/trails/TrailsUtils.h"
#include "online/simulation/zones/ZoneCommit.h"
#include "online/simulation/zones/ZoneContact.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

// Two outlines that lie apart give two significant parts and fail the test.
bool IsSingleConnectedUnion(PointSpan a, PointSpan b) {
    return LockstepClipper::CountSignificant(LockstepClipper::ClipAll(a, b, ClipType::Union, /*simplify=*/false)) == 1;
}

/// A teammate whose trail the fusion swallowed is home, without a capture.
void ReanchorEngulfedTeammates(Frame& frame, Entity zone) {
    for (const Entity owner : ZoneUtils::OwnersOf(frame, zone)) {
        if (IsDrawing(frame, owner) &&
            ZoneUtils::ContainsPoint(frame.ZonesGrid().GetPoints(zone), PositionOf(frame, owner))) {
            frame.Get<PlayerZoneInfo>(owner).InsideZone = zone;
            TrailsUtils::DropTrail(frame, TrailOf(frame, owner));
        }
    }
}

} // namespace

void TeamZoneMergeSystem::OnZoneGrown(Frame& frame, Entity zone, Entity capturer, FixedBounds2) {
    if (!IsLive(frame, zone) || !frame.Has<ZoneTeam>(zone) || !TeamUtils::UsesTeamRules(frame)) {
        return;
    }
    ZoneChange change{.SnapTo = frame.ZonesGrid().CopyPoints(zone), .Capturer = capturer};
    // Each candidate is tested against SnapTo, the outline before any fusion, while fused collects
    // the result. If A has grown and touches B, and only B touches C, this pass takes B alone; C
    // has to wait for the growth signal of the commit.
    PointList fused = change.SnapTo;
    for (const Entity other : TeamUtils::ZonesOf(frame, frame.Get<ZoneTeam>(zone).TeamId)) {
        const PointSpan outline = frame.ZonesGrid().GetPoints(other);
        // The bounds test comes before the costly union and rejects distant zones cheaply.
        if (other == zone || !frame.Get<Zone>(other).Bounds.Intersects(frame.Get<Zone>(zone).Bounds) ||
            !IsSingleConnectedUnion(change.SnapTo, outline)) {
            continue;
        }
        change.Outline = LockstepClipper::Union(fused, outline);
        fused = LockstepClipper::Points64ToFixedVector2(change.Outline);
        ZoneUtils::AbsorbZone(frame, other, zone);
    }
    // The commit signals growth again, so the fused zone goes on to absorb whatever it now touches.
    if (!change.Outline.empty() && ZoneUtils::SetZonePointsAndArea(frame, zone, std::move(change))) {
        ReanchorEngulfedTeammates(frame, zone);
    }
}

} // namespace Corvel::Simulation
