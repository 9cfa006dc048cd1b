/*
 * Answers questions about a team's zones by walking the registered list, and resolves overlaps
 * after a zone has changed. Entries that are not team zones cast to null and are skipped
 * throughout.
 */
#include "meta/events/teambattle/arena/zones/TeamBattleZonesManager.h"

#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"

namespace Corvel {
namespace {

Handle<TeamBattleZone> AsTeamZone(const Handle<ZoneBase>& zone) {
    return zone.As<TeamBattleZone>();
}

} // namespace

Handle<TeamBattleZone> TeamBattleZonesManager::GetZoneFor(Team team) const {
    for (const Handle<ZoneBase>& zone : GetZones()) {
        if (const Handle<TeamBattleZone> teamZone = AsTeamZone(zone); teamZone && teamZone->GetTeam() == team) {
            return teamZone;
        }
    }
    return nullptr;
}

bool TeamBattleZonesManager::TryGetOnlyZoneFor(Team team, Handle<TeamBattleZone>& zone) const {
    // The output is emptied first and again on failure, so a caller never keeps a stale handle.
    // Destroyed zones do not count: one living and two destroyed give true, two living give false.
    zone.Reset();
    int count = 0;
    for (const Handle<ZoneBase>& each : GetZones()) {
        const Handle<TeamBattleZone> teamZone = AsTeamZone(each);
        if (teamZone && teamZone->GetTeam() == team && !teamZone->IsDestroyed()) {
            zone = teamZone;
            ++count;
        }
    }
    if (count != 1) {
        zone.Reset();
    }
    return count == 1;
}

float TeamBattleZonesManager::GetAreaFor(Team team) const {
    float area = 0.f;
    for (const Handle<ZoneBase>& zone : GetZones()) {
        if (const Handle<TeamBattleZone> teamZone = AsTeamZone(zone); teamZone && teamZone->GetTeam() == team) {
            area += MathUtils::GetPolygonSurface(teamZone->ZonePoints());
        }
    }
    return area;
}

void TeamBattleZonesManager::ProcessOverlappingZones(const Handle<TeamBattleZone>& sourceZone) const {
    if (!sourceZone || sourceZone->IsDestroyed()) {
        return;
    }
    // Merging and cutting may change the registered list, so the pass walks its own copy, newest
    // registration first.
    const std::vector<Handle<ZoneBase>> snapshot = GetZones();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        // Asked before each zone, because an earlier step of this pass may have ended the source.
        if (sourceZone->IsDestroyed()) {
            return;
        }
        const Handle<TeamBattleZone> zone = AsTeamZone(*it);
        if (!zone || zone->IsDestroyed() || zone == sourceZone || !zone->IsIntersecting(*sourceZone) ||
            !VandorClipper::IsOverlapping(zone->ZonePoints(), sourceZone->ZonePoints())) {
            continue;
        }
        // The source absorbs zones of its own team, while a zone of the other team loses the shape
        // of the source.
        if (zone->GetTeam() == sourceZone->GetTeam()) {
            sourceZone->MergeZone(*zone);
        } else {
            zone->CutZone(*sourceZone);
        }
    }
}

} // namespace Corvel
