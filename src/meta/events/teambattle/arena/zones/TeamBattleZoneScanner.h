#pragma once

#include "gameplay/territory/zones/registry/ZoneScanner.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"

namespace Corvel {

class TeamBattleZonesManager;

/// Finds the zone under a player of the team arena.
class TeamBattleZoneScanner final : public GenericZoneScanner {
public:
    const ZonesManager* TryGetZonesManager() const override;

private:
    CachedService<TeamBattleZonesManager> _zonesManager;
};

/// Tracks the zone under one player of the team arena, where every zone of its team counts as its own.
class TeamBattleZoneStatusHandler final : public GenericZoneStatusHandler {
public:
    const GenericZoneScanner* TryGetZoneScanner() const override;
    ZoneStatus StatusIn(const ZoneBase& zone) const override;

private:
    CachedService<TeamBattleZoneScanner> _zoneScanner;
};

} // namespace Corvel
