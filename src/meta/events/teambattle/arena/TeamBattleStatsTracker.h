#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"

namespace Corvel {

class IPlayer;
class MissionProgressController;
class TeamBattleZoneManager;
enum class ZoneInfo;

/// Turns the local player's way through the team arena's zones into mission progress. A zone of its team counts as its
/// own.
class TeamBattleStatsTracker final : public Object, public IService, public IDisposable {
public:
    static constexpr int OpponentZoneGraceFrames = 2;

    void OnServiceInitialize() override;
    void Dispose() override;

    void OnPlayerSpawn(const Handle<IPlayer>& player);
    void OnPlayerDespawn(const Handle<IPlayer>& player);
    void OnPlayerEnteredZone(const Handle<IPlayer>& player, ZoneInfo zoneInfo);
    void OnPlayerExitedZone(const Handle<IPlayer>& player, ZoneInfo zoneInfo);
    void OnPlayerStateUpdated(const Handle<IPlayer>& player, float deltaTime);
    void OnLoopClosed(const Handle<IPlayer>& player);

private:
    void Follow(const Handle<IPlayer>& player);
    void Forget();

    CachedService<TeamBattleZoneManager> _zoneManager;
    CachedService<MissionProgressController> _missionProgressController;
    Handle<IPlayer> _localPlayer;
};

} // namespace Corvel
