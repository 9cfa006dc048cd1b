/*
 * Keeps the list of living zones, at most one per owner id, and answers lookups with the first
 * match in order of registration. Registering a zone also shows it on the minimap, if there is
 * one, and gives it the shared mesh build scheduler, so OnServiceInitialize has to run before the
 * first zone arrives. Handles in the list can become empty; lookups skip them, and the next
 * registration sweeps them out.
 */
#include "gameplay/territory/zones/registry/ZonesManager.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/ZoneMeshBuildScheduler.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

template <class Test>
Handle<ZoneBase> FindFirst(const std::vector<Handle<ZoneBase>>& zones, Test test) {
    // The handle is checked before the test runs, so tests may take a live zone for granted.
    const auto found = std::ranges::find_if(zones, [&](const Handle<ZoneBase>& zone) { return zone && test(*zone); });
    return found != zones.end() ? *found : nullptr;
}

} // namespace

void ZonesManager::OnServiceInitialize() {
    // A second initialisation keeps the scheduler that exists. Its node outlives scene changes, so
    // Dispose has to destroy it.
    if (!_meshBuildScheduler) {
        _meshBuildScheduler = Node::Create("ZoneMeshBuildScheduler").Add<ZoneMeshBuildScheduler>();
        Scenes::KeepAcrossScenes(_meshBuildScheduler->Owner());
    }
}

void ZonesManager::Dispose() {
    if (_meshBuildScheduler) {
        Destroy(_meshBuildScheduler->Owner());
    }
    _meshBuildScheduler.Reset();
}

bool ZonesManager::IsRegistered(const Handle<ZoneBase>& zone) const {
    return zone && std::ranges::find(_zones, zone) != _zones.end();
}

// Goes by owner id, not by identity as IsRegistered does: with a zone of owner 7 in the list,
// another zone object of owner 7 counts as contained, and RegisterZone refuses it.
bool ZonesManager::ContainsZone(const ZoneBase& zone) const {
    return static_cast<bool>(
        FindFirst(_zones, [&](const ZoneBase& other) { return other.OwnerID() == zone.OwnerID(); }));
}

void ZonesManager::RegisterZone(ZoneBase& zone) {
    if (ContainsZone(zone)) {
        VandorLogger::LogError(fmt::format("Trying to register already registered zone: {}", zone.OwnerID()),
                               LogCategory::Zone);
        return;
    }
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->AddRenderer(zone.ZoneRenderer(), MinimapRendererObject::Zone);
    }
    // Done before adding, so the list does not fill up with empty handles over a long match.
    std::erase(_zones, nullptr);
    _zones.emplace_back(zone);
    zone.SetMeshBuildScheduler(_meshBuildScheduler);
}

// An owner that is not in the list is only logged, and neither the minimap nor the list is
// touched.
void ZonesManager::DeregisterZone(ZoneBase& zone) {
    if (!ContainsZone(zone)) {
        VandorLogger::LogError(fmt::format("Trying to deregister not registered zone: {}", zone.OwnerID()),
                               LogCategory::Zone);
        return;
    }
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->RemoveRenderer(zone.ZoneRenderer(), MinimapRendererObject::Zone);
    }
    std::erase(_zones, &zone);
}

Handle<ZoneBase> ZonesManager::GetZoneFromPoint(Vector2 point) const {
    // Where zones overlap, the one registered earlier wins.
    return FindFirst(_zones, [&](const ZoneBase& zone) { return zone.IsPointInside(point); });
}

Handle<ZoneBase> ZonesManager::GetZoneForPlayer(int ownerId) const {
    return FindFirst(_zones, [&](const ZoneBase& zone) { return zone.IsOwnedBy(ownerId); });
}

} // namespace Corvel
