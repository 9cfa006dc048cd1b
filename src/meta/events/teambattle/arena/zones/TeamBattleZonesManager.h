#pragma once

#include "gameplay/territory/zones/registry/ZonesManager.h"
#include "meta/events/teambattle/arena/TeamBattleTypes.h"

namespace Corvel {

class TeamBattleZone;

/// The zones of the team arena, in the order of their registration: a team's zones, its area, and the pass that merges
/// and cuts zones after every change.
class TeamBattleZonesManager final : public ZonesManager {
public:
    /// The first of the team, destroyed or not.
    Handle<TeamBattleZone> GetZoneFor(Team team) const;
    /// True when the team has exactly one zone, and it lives.
    bool TryGetOnlyZoneFor(Team team, Handle<TeamBattleZone>& zone) const;
    float GetAreaFor(Team team) const;
    /// Merges the source with each zone of its team that it overlaps, and cuts it out of the other team's.
    void ProcessOverlappingZones(const Handle<TeamBattleZone>& sourceZone) const;
};

} // namespace Corvel
