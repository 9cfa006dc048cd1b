#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Bounds.h"
#include "engine/object/Event.h"

#include <optional>
#include <vector>

namespace Corvel {

class GameplayZonesManager;
class Player;
class PlayerSpawner;
class PlaygroundView;
class SkinModel;
class Zone;
struct SpawnPlayerModel;

using PlayerCallback = std::function<void(const Handle<Player>&)>;

/// The players of the offline match: it spawns them, ranks them by their share, and takes them back.
class ZoneManager final : public AsyncBehaviour, public IService {
public:
    /// Has a bot's spawn wait a frame before and after it makes the bot.
    static inline bool SpreadBotInitAcrossFrames = false;

    Event<Handle<Player>> PlayerSpawn;
    Event<Handle<Player>> PlayerDespawn;
    /// Carries `Players`, newly ranked.
    Event<std::vector<Handle<Player>>> ZonesChanged;

    /// How long a delayed bot waits, unless its request says otherwise.
    int SecondsSpawnDelay = 2;
    /// The local player's seconds in this match; -1 while they are not counted.
    float MainPlayerInGameDuration = -1.f;

    ZoneManager();

    void OnServiceInitialize() override;

    // The players

    const Handle<Player>& MainPlayer() const { return _mainPlayer; }
    void SetMainPlayer(Handle<Player> player);
    /// The leader first. Copy it before a loop in which somebody may die or gain ground.
    const std::vector<Handle<Player>>& Players() const { return _players; }
    std::vector<Handle<Player>> LivingBots() const;
    Handle<Player> GetPlayerByID(int ownerId) const;
    /// From 1; -1 for nobody.
    int GetPlayerRankById(int ownerId) const;
    int GetNbPlayers(bool excludePlayer = false, bool excludePending = false) const;
    int PlayersLeft() const;
    bool AnyRemainingOpponents() const;
    int MaxBotsCount() const;

    void RegisterPlayer(Player& player);
    void DeregisterPlayer(const Handle<Player>& player) { FinalizeBotDespawn(player, /*returnToPool=*/true); }
    /// Whether the player went back to the pool.
    bool FinalizeBotDespawn(Handle<Player> player, bool returnToPool);
    void ResortPlayers();
    void OnZoneChanged();
    void KillBots(bool countAsKill);

    bool TryReturnBotShell(Player& player);
    static bool TryReturnZone(const Handle<Zone>& zone);
    static void ReturnZoneOrDestroy(const Handle<Zone>& zone);

    // Spawning

    /// Bots are made one at a time, in the order of their requests. A request for the local player while there is one
    /// moves it to a new zone, and calls nobody back.
    void SpawnPlayer(const SpawnPlayerModel& spawnPlayerModel, PlayerCallback onPlayerSpawn = {});
    /// For automated play: at the request's forced position, and with a skin that the seed decides.
    Task<> AutoSpawnBot(const SpawnPlayerModel& spawnPlayerModel, int seed, CancellationToken token,
                        PlayerCallback onPlayerSpawn = {});
    /// Cancels every spawn that is waiting or under way.
    void ResetPlayersSpawning();
    void ResetAutoRunOwnerIdCounter();
    bool CanSpawnBots() const;
    /// Adds the skins of the bots that are being spawned.
    void AddConcurrentlyReservedBotSkinsTo(std::vector<Handle<SkinModel>>& target) const;

    // Room to spawn

    /// One try. With a safe zone, it kills whoever is in the way.
    std::optional<Vector2> GetAvailablePosition(float radius, float safeZoneRadius, float minDistanceFromPlayer);
    bool IsBotSpawnPositionValid(Vector2 point, float radius, float safeZoneRadius, float minDistanceFromPlayer,
                                 bool allowZoneOverlapWithExistingZones) const;
    /// The same, for a point already known to lie that far inside the arena.
    bool IsBotSpawnPlaceClear(Vector2 point, float radius, float safeZoneRadius, float minDistanceFromPlayer,
                              bool allowZoneOverlapWithExistingZones) const;
    /// By any collider but the arena's.
    static bool IsPositionOccupied(Vector2 position);
    /// By a trail of the custom collision world.
    static bool IsEngineTrailBlocking(Vector2 point, float radius);
    /// Kills the bots whose heads or zones are in the circle.
    void CleanSafeZone(Vector2 center, float radius);
    /// The same for a circle half as wide again, and for their trails too, and for the bots whose open loops would
    /// take the centre in.
    void ClearAreaForForcedSpawn(Vector2 center, float radius);
    /// Whether a start zone there could be cut as it lands: a rival's open trail passes within the circle that
    /// `ClearAreaForForcedSpawn` clears, or its loop would take the centre in if its owner went home now.
    bool IsInReachOfOpenTrail(Vector2 center, float radius) const;

    // The path graph

    /// Has the box looked at again in the update after next, when the colliders in it have settled.
    void AddAstarRecalculation(const Bounds& bounds);
    void ClearPendingPathfindingUpdates();
    void InvalidateBotPathfinding();

private:
    void OnUpdate() override;
    void OnDispose() override;

    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnArenaRebuilt() { _isCountrySwitching = false; }
    void OnSkinSelected(const Handle<SkinModel>& skin);
    void OnMainPlayerRespawned();
    bool IsCountryCompleted() const;
    bool IsNearMainPlayer(Vector2 point, float distance) const;
    static bool IsBlocked(Vector2 point, float radius, float safeZoneRadius, bool allowZones);
    /// Whether a rival going home now would close its trail around the point, or within `clearance` of it.
    bool IsInsideOpenLoop(Vector2 point, float clearance) const;
    void UpdateSoftbodies();
    void UpdatePathGraph();

    CachedService<GameplayZonesManager> _zonesManager;
    CachedService<PlaygroundView> _playgroundView;
    Ref<PlayerSpawner> _spawner;
    Handle<Player> _mainPlayer;
    std::vector<Handle<Player>> _players;
    std::vector<Bounds> _aStarRecalculationDelayedFrame;
    std::vector<Bounds> _aStarRecalculation;
    bool _isInitialized = false;
    bool _isCountrySwitching = false;
};

} // namespace Corvel
