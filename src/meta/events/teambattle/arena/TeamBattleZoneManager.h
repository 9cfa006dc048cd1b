#pragma once

#include "core/assets/AssetLease.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/object/Event.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "meta/events/teambattle/arena/TeamBattleTypes.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

class IPlayer;
class SkinModel;
class SkinViewConfig;
class SkinViewConfigsProvider;
class TeamBattleGameplay;
class TeamBattlePlayer;
class TeamBattlePlayground;
class TeamBattleZone;
class TeamBattleZonesManager;

/// Fills the team arena with players, one on each start point, and keeps both teams' lists: it answers the match's
/// questions of area, brings the local player back after a revive, takes the dead away, and knows who owns which zone.
class TeamBattleZoneManager final : public AsyncBehaviour, public IService {
public:
    using PlayerList = std::vector<Handle<TeamBattlePlayer>>;

    static constexpr float ReviveTrainStepDelay = 0.15f;
    static constexpr int LocalZoneOwnerId = 1;
    static constexpr int FirstBotZoneId = 2;
    static constexpr int FirstSplitZoneId = 11;
    static constexpr float StartZoneRadius = 4.f;
    /// No colour pump stands nearer the local player.
    static constexpr float PumpClearance = 20.f;

    Event<Handle<IPlayer>> PlayerSpawn;
    Event<Handle<IPlayer>> PlayerDespawn;

    // Set by the scene: their counts fix the teams' sizes.
    std::vector<Vector2> TeamStartPoints;
    std::vector<Vector2> EnemyStartPoints;

    void OnServiceInitialize() override;

    const PlayerList& Players() const { return _players; }
    const PlayerList& Enemies() const { return _enemies; }
    /// Empty once the local player has died, until a revive.
    const Handle<TeamBattlePlayer>& GetPlayer() const { return _player; }
    static bool IsPlayerRed();
    float PlaygroundArea() const;
    /// The share of half the arena that each team's zones cover; 1 wins.
    float PlayerArea() const;
    float EnemyArea() const;
    int TotalPlayersCount() const { return static_cast<int>(TeamStartPoints.size() + EnemyStartPoints.size()); }

    Task<> CreateZone(Team team, bool isRed, bool isPlayer, Vector2 startPos, CancellationToken token);
    Handle<SkinModel> GetSkinModel(bool isLocalPlayer) const;
    static std::string GetOutfitId(const std::string& skinId, bool isLocalPlayer);
    /// For the characters manager, while it picks a bot: the skins of bots that are still on their way.
    void AddConcurrentlyReservedBotSkinsTo(std::vector<Handle<SkinModel>>& target) const;

    void RevivePlayer();
    Task<> SpawnPlayerTrain(Handle<TeamBattlePlayer> player, CancellationToken token);
    void CachePlayerTrain(const std::vector<EnemyTrainData>& cars) { _playerTrain = cars; }

    void RemovePlayer(TeamBattlePlayer& player);
    void RemoveEnemy(TeamBattlePlayer& enemy);
    /// Takes a dead bot off its list, and answers whether its shell went back to the pool.
    bool FinalizeBotDespawn(TeamBattlePlayer& bot);

    TeamBattleZone& AcquireZoneShell();
    static bool TryReturnZone(const Handle<TeamBattleZone>& zone);
    static void ReturnZoneOrDestroy(const Handle<TeamBattleZone>& zone);
    bool TryReturnBotShell(TeamBattlePlayer& bot) const;
    /// A new zone of the main zone's team, from a piece that split off it. Its owners who stand in it follow it.
    void CreateZoneWithPoints(TeamBattleZone& mainZone, PointSpan points);

    void FillOwners(const TeamBattleZone& zone, PlayerList& owners) const;
    bool ZoneOwnedBy(const TeamBattleZone& zone, int playerId) const;
    bool OrphanZone(const TeamBattleZone& zone) const;
    /// Where a colour pump may stand: away from the local player, and in nobody's zone.
    bool IsPointValid(Vector2 point) const;

    void KillAllPlayers(const PlayerList& list) const;
    void KillMyTeam() const { KillAllPlayers(_players); }
    void KillEnemyTeam() const { KillAllPlayers(_enemies); }
    Handle<TeamBattlePlayer> GetClosestPlayer(const PlayerList& list) const;
    void KillClosestEnemy() const;
    static Vector2 FindCenter(PointSpan points);

private:
    void OnDispose() override;

    Task<> SpawnTeams(CancellationToken token);
    Task<> ReviveAsync(CancellationToken token);
    Handle<TeamBattlePlayer> CreatePlayer(TeamBattleZone& zone, Vector2 position, Ref<SkinModel> skin,
                                          AssetLease<SkinViewConfig> lease, std::string outfitId, Quaternion rotation,
                                          bool isLocalPlayer, bool isRevive);
    Handle<TeamBattlePlayer> CreateBotPlayer(TeamBattleZone& zone, Vector2 position, Ref<SkinModel> skin,
                                             AssetLease<SkinViewConfig> lease, std::string outfitId,
                                             Quaternion rotation);
    Vector2 FindRevivePosition(const TeamBattleZone& zone) const;
    void RefreshCounts(bool animate) const;

    CachedService<TeamBattleGameplay> _match;
    CachedService<TeamBattleZonesManager> _zonesManager;
    CachedService<TeamBattlePlayground> _playground;
    CachedService<SkinViewConfigsProvider> _skinViewConfigsProvider;

    PlayerList _players;
    PlayerList _enemies;
    Handle<TeamBattlePlayer> _player;
    std::vector<EnemyTrainData> _playerTrain;
    /// Picking a bot's skin asks for the reserved ones again, from the same thread.
    mutable std::recursive_mutex _botSkinReservationLock;
    std::set<std::string> _botSpawnReservedSkinIds;
    int _idCounter = FirstBotZoneId;
    int _zoneId = FirstSplitZoneId;
};

} // namespace Corvel
