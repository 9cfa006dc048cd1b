/*
 * Turns the markers for predicted hits and closed loops into early events, unless a
 * DisablePredictedCollisions entity exists. Both systems mark each marker Destroyed as they handle
 * it, whether or not an event follows.
 */
#include "online/simulation/kills/PredictionSystems.h"

#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"

namespace Corvel::Simulation {
namespace {

using namespace EntityHelpers;

/// The cut lies in the verified part of the trail, and the victim has not since travelled far enough to be home.
bool IsCutCertain(const Frame& frame, const PredictedTrailHit& hit) {
    const auto* lastVerified = frame.TryGet<LastVerifiedTrailPoint>(hit.TrailPlayer);
    const PointSpan trail = frame.TrailsGrid().GetPoints(TrailOf(frame, hit.TrailPlayer));
    const PointSpan home = frame.ZonesGrid().GetPoints(ZoneOf(frame, hit.TrailPlayer));
    // Without a verified point inside the trail, or without a home outline, nothing can be proved
    // and the cut counts as uncertain.
    if (!lastVerified || static_cast<std::size_t>(lastVerified->Value) >= trail.size() || home.empty()) {
        return false;
    }
    const PointSpan predicted = trail.subspan(static_cast<std::size_t>(lastVerified->Value));
    // The trail travelled since the last verified point must be shorter than the way home from
    // there: with home 10 away, a predicted length of 4 is certain and one of 12 is not.
    // GetEdgeIndex throws unless the cut edge is in the trail.
    return ZoneUtils::GetEdgeIndex(trail, hit.HitEdge.Start, hit.HitEdge.End) <= lastVerified->Value &&
           ZoneUtils::NearestPointDistance(home, predicted.front()) > ZoneUtils::PolylineLength(predicted);
}

} // namespace

void CheckPredictedTrailHitSystem::Update(Frame& frame) {
    for (const Entity marker : frame.Filter<PredictedTrailHit>()) {
        frame.Set<Destroyed>(marker);
        const auto& hit = frame.Get<PredictedTrailHit>(marker);
        // A player who hits his own trail skips the certainty check, but is announced only if he
        // is local.
        const bool isFatal =
            hit.HeadPlayer == hit.TrailPlayer ? IsLocalPlayer(frame, hit.HeadPlayer) : IsCutCertain(frame, hit);
        if (isFatal && !frame.ExistsAny<DisablePredictedCollisions>()) {
            frame.Emit(EventPredictedDeath{hit.TrailPlayer});
        }
    }
}

void CheckPredictedZoneCloseSystem::Update(Frame& frame) {
    for (const Entity marker : frame.Filter<PredictedZoneClose>()) {
        frame.Set<Destroyed>(marker);
        if (!frame.ExistsAny<DisablePredictedCollisions>()) {
            const auto& close = frame.Get<PredictedZoneClose>(marker);
            frame.Emit(EventPredictedZoneClose{close.Player, close.Trail, close.Zone, frame.Number()});
        }
    }
}

} // namespace Corvel::Simulation
