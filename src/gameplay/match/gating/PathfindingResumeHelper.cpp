/*
 * Drops the updates queued in the pathfinder and the zone manager, invalidates the bots' paths,
 * then updates the graph once over the remembered box.
 */
#include "gameplay/match/gating/PathfindingResumeHelper.h"

#include "engine/navigation/Pathfinder.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

namespace Corvel {

void PathfindingResumeHelper::ResumeAfterMatchStart(const Handle<ZoneManager>& zoneManager) {
    Pathfinder* pathfinder = Pathfinder::Active();
    if (pathfinder) {
        pathfinder->DiscardGraphUpdates();
    }
    if (zoneManager) {
        zoneManager->ClearPendingPathfindingUpdates();
        zoneManager->InvalidateBotPathfinding();
    }
    // This comes after the discard, which could otherwise throw this update away too.
    if (const auto stale = PathfindingActivity::TryConsumeDirtyBounds(); stale && pathfinder) {
        pathfinder->UpdateGraph(*stale);
    }
}

} // namespace Corvel
