/*
 * Holds zones whose picture is out of date and builds at most two of them in each late update. A
 * request becomes due after a delay that grows with the zone's distance from the view, and among
 * due ones the lowest priority value wins. Zones that have gone or ended are dropped before the
 * choice, so the search can dereference each remaining handle.
 */
#include "gameplay/territory/zones/ZoneMeshBuildScheduler.h"

#include "engine/math/Scalar.h"
#include "engine/render/Frustum.h"
#include "engine/runtime/Time.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"
#include "gameplay/territory/zones/ZoneBase.h"

#include <algorithm>
#include <array>

namespace Corvel {

namespace {

constexpr int MaxDeferFrames = 5;
constexpr float DeferStartDistance = 2.f;
constexpr float DistancePerDeferFrame = 10.f;
// Lies below the 0 that other zones get inside the view, so the local player's zone goes first.
constexpr float LocalPlayerPriority = -1.f;

} // namespace

void ZoneMeshBuildScheduler::Enqueue(ZoneBase& zone) {
    if (!IsQueued(zone)) {
        _pending.push_back({zone, Time::FrameCount()});
    }
}

void ZoneMeshBuildScheduler::Remove(const ZoneBase& zone) {
    std::erase_if(_pending, [&](const Request& request) { return request.Target.Get() == &zone; });
}

bool ZoneMeshBuildScheduler::IsQueued(const ZoneBase& zone) const {
    return std::ranges::any_of(_pending, [&](const Request& request) { return request.Target.Get() == &zone; });
}

int ZoneMeshBuildScheduler::GetAllowedDelayFrames(const ZoneBase& zone, float distanceOutside) {
    if (zone.SkipVisualMeshDeferral || distanceOutside <= DeferStartDistance || zone.OwnerID() == LocalPlayerOwnerId) {
        return 0;
    }
    // At 25 units outside, (25 - 2) / 10 rounds down to 2, giving 3 frames. At 60 the 5 further
    // frames are capped to 4, giving the maximum of 5.
    const int furtherFrames = Math::FloorToInt((distanceOutside - DeferStartDistance) / DistancePerDeferFrame);
    return 1 + std::min(furtherFrames, MaxDeferFrames - 1);
}

void ZoneMeshBuildScheduler::OnLateUpdate() {
    std::erase_if(_pending, [](const Request& request) { return !request.Target || request.Target->IsDestroyed(); });
    if (_pending.empty()) {
        return;
    }
    // Both are chosen before either is built, since a build that fails queues its zone again.
    const Handle<ZoneBase> first = FindMostUrgent(nullptr);
    const std::array<Handle<ZoneBase>, MaxBuildsPerFrame> chosen{first, FindMostUrgent(first)};
    for (const Handle<ZoneBase>& zone : chosen) {
        if (zone) {
            // Removed before the build: Enqueue ignores a zone that is still queued, so a failed
            // build could not register its retry, which starts with a fresh frame number.
            Remove(*zone);
            zone->BuildPendingVisualMesh();
        }
    }
}

Handle<ZoneBase> ZoneMeshBuildScheduler::FindMostUrgent(const Handle<ZoneBase>& except) const {
    const std::optional<Frustum> view = MainCameraVisibilityUtils::TryCalculateFrustumPlanes();
    Handle<ZoneBase> best;
    float bestPriority = Math::Infinity;
    for (const auto& [zone, queuedFrame] : _pending) {
        // Without a camera view, distances count as 0 and all requests are due at once.
        const float distance = view ? view->DistanceOutside(zone->ZoneBounds()) : 0.f;
        const float priority = zone->OwnerID() == LocalPlayerOwnerId ? LocalPlayerPriority : distance;
        const bool isDue = Time::FrameCount() - queuedFrame >= GetAllowedDelayFrames(*zone, distance);
        if (isDue && zone != except && priority <= bestPriority) {
            best = zone;
            bestPriority = priority;
        }
    }
    return best;
}

} // namespace Corvel
