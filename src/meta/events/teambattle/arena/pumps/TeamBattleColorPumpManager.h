/*
 * Declares the service that owns the rules for placing towers and the list of those standing.
 * OnServiceInitialize and OnStart may come in either order, as the task that OnStart begins waits
 * for the flag.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"

#include <vector>

namespace Corvel {

class TeamBattleColorPumpItem;
class TeamBattlePlayground;
class TeamBattleZoneManager;

/// Keeps colour pumps on the team arena: a number of them at free spots, and a new one some time after one goes.
class TeamBattleColorPumpManager final : public AsyncBehaviour, public IService {
public:
    // Bounds the random draws for one tower, so that a crowded arena cannot keep the search going.
    static constexpr int CandidateDraws = 99;
    static constexpr float SpotMargin = 30.f;

    // Copied when the manager is made; a later change to the configuration does not reach it.
    TeamBattlePumpSettings Settings = TeamBattleArenaConfig::Get().Pumps;
    std::vector<Handle<TeamBattleColorPumpItem>> Buildings;

    void OnServiceInitialize() override { _isInitialized = true; }
    void TryCreatePumpBuildings();
    void OnBuildingCreated(TeamBattleColorPumpItem& pump);
    void OnBuildingDestroy(TeamBattleColorPumpItem& pump);
    void RespawnTimer() { TryCreatePumpBuildings(); }
    void HideAll() const;
    void ShowAll() const;

private:
    void OnStart() override;
    Task<> StartAsync(CancellationToken token);
    bool IsAcceptable(Vector2 point) const;

    CachedService<TeamBattleZoneManager> _zoneManager;
    CachedService<TeamBattlePlayground> _playground;
    // White until StartAsync has read the player's colour; each tower gets it as its navigation
    // colour.
    Color _playerColor = Colors::White;
    bool _isInitialized = false;
};

} // namespace Corvel
